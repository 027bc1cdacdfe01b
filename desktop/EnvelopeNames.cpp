/*
 * Walks a framed buffer with a FrameReader and names each envelope by parsing it as the lobby's or
 * the table's wrapper message, as the stream kind says. Only the message type is taken from the
 * parsed wrapper.
 */
#include "desktop/EnvelopeNames.h"

#include "MasterMessage.pb.h"
#include "RoomMessage.pb.h"
#include "protocol/FrameReader.h"

std::string envelopeName(EStreamKind kind, const unsigned char* envelope, std::size_t size) {
  const int length = static_cast<int>(size);
  if (kind == EStreamKind::kLobby) {
    // The has_messagetype test matters because the getter would return the enum's default for an
    // absent type, and the record would show a wrong name.
    protocol::MMessageWrapper wrapper;
    // Partial: a frame whose other required fields are missing still names its type.
    if (wrapper.ParsePartialFromArray(envelope, length) && wrapper.has_messagetype()) {
      return protocol::MMessageWrapper_MMessageType_Name(wrapper.messagetype());
    }
  } else {
    protocol::RMessageWrapper wrapper;
    if (wrapper.ParsePartialFromArray(envelope, length) && wrapper.has_messagetype()) {
      return protocol::RMessageWrapper_RMessageType_Name(wrapper.messagetype());
    }
  }
  return "unreadable envelope (" + std::to_string(size) + " bytes)";
}

std::string frameNames(EStreamKind kind, const unsigned char* bytes, std::size_t length) {
  // A new reader for each call carries nothing over, so bytes still pending at the end count as
  // unframed.
  FrameReader reader;
  std::string names;
  const FrameReader::Result result =
      reader.feed(bytes, length, FrameReader::kMaxPrefixValue,
                  [&](const unsigned char* envelope, std::size_t size) {
                    if (!names.empty()) names += ", ";
                    names += envelopeName(kind, envelope, size);
                  });
  if (result.status != FrameReader::EStatus::kOk || reader.getPendingSize() != 0) {
    if (!names.empty()) names += ", ";
    names += "unframed bytes";
  }
  return names;
}
