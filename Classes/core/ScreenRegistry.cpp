// The registry of screens, popups and answers for the current screen.
#include "core/ScreenRegistry.h"

#include <utility>

#include "MasterMessage.pb.h"
#include "core/GameMessage.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"

// Keeps factories and handlers that other code registers, so screens, popups and the table scene
// can be created without naming their classes here. Creation looks up an id, or the single table
// factory, and calls what it finds, logging and returning null when there is nothing to call.
// Answers work as a chain: a message is offered to the handlers of its type in registration order
// until one returns true. Everything sits in one state object, and no lock is taken here.
ScreenRegistry* ScreenRegistry::getInstance() {
  static ScreenRegistry* instance = new ScreenRegistry();  // lives as long as the process
  return instance;
}

void ScreenRegistry::registerScreen(int id, ScreenFactory factory) {
  // Registering an id again replaces its earlier factory.
  m_oState.screens[id] = std::move(factory);
}

void ScreenRegistry::registerPopup(int id, PopupFactory factory) {
  m_oState.popups[id] = std::move(factory);
}

void ScreenRegistry::registerTableScene(TableSceneFactory factory) {
  m_oState.tableScene = std::move(factory);
}

void ScreenRegistry::registerMasterAnswer(int messageType, MasterAnswer handler) {
  // Handlers add up instead of replacing each other, so registering one twice puts it in the chain
  // twice.
  m_oState.masterAnswers[messageType].push_back(std::move(handler));
}

void ScreenRegistry::registerLocalAnswer(int kind, LocalAnswer handler) {
  m_oState.localAnswers[kind].push_back(std::move(handler));
}

bool ScreenRegistry::hasScreen(int id) const {
  return m_oState.screens.count(id) != 0;
}

engine::Layer* ScreenRegistry::createScreen(int id, int callerId) const {
  // An id registered with an empty factory counts as missing, so it is never called.
  auto found = m_oState.screens.find(id);
  if (found == m_oState.screens.end() || !found->second) {
    engine::log("no screen registered for id %d", id);
    return nullptr;
  }
  return found->second(callerId);
}

engine::Layer* ScreenRegistry::createPopup(int id, const SPopupRequest& request) const {
  auto found = m_oState.popups.find(id);
  if (found == m_oState.popups.end() || !found->second) {
    engine::log("no popup registered for id %d", id);
    return nullptr;
  }
  return found->second(request);
}

engine::Scene* ScreenRegistry::createTableScene(int roomId, const std::string& address) const {
  if (!m_oState.tableScene) {
    engine::log("no table scene registered");
    return nullptr;
  }
  return m_oState.tableScene(roomId, address);
}

bool ScreenRegistry::deliverMasterAnswer(engine::Layer* current,
                                         const protocol::MMessageWrapper& envelope) const {
  auto found = m_oState.masterAnswers.find(static_cast<int>(envelope.messagetype()));
  if (found == m_oState.masterAnswers.end()) return false;
  // If the second of three handlers returns true, the third never sees the envelope. False tells
  // the caller that nobody took it.
  for (const MasterAnswer& handler : found->second) {
    if (handler(current, envelope)) return true;
  }
  return false;
}

bool ScreenRegistry::deliverLocalAnswer(engine::Layer* current, const GameMessage& message) const {
  auto found = m_oState.localAnswers.find(static_cast<int>(message.getMessageType()));
  if (found == m_oState.localAnswers.end()) return false;
  for (const LocalAnswer& handler : found->second) {
    if (handler(current, message)) return true;
  }
  return false;
}

void ScreenRegistry::reset() {
  // Assigning a fresh state drops every registration at once, while pointers from getInstance stay
  // valid.
  m_oState = State();
}
