// A local event's kind and body.
#include "core/GameMessage.h"

#include <utility>

GameMessage::GameMessage(EGameMessageType type) : m_eMessageType(type) {}

GameMessage::GameMessage(EGameMessageType type, std::string body)
    : m_eMessageType(type), m_sMessageBody(std::move(body)) {}
