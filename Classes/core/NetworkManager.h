// The two server connections as the core sees them: when to ask the host for a connection and
// to which address, one length-prefixed frame per outgoing envelope, and reassembly of the
// host's received chunks into envelopes queued for the frame loop (EventManager).
//
// Threads: connect and quit run on the engine thread; send may also run on a host thread (the
// pay confirmation); each receive runs on the host thread that delivered the chunk. Each
// connection's pending bytes sit behind their own lock, so a reset from another thread (a new
// connect, a loss report) is safe against a receive in progress.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "core/DataRecords.h"
#include "protocol/FrameReader.h"

namespace protocol {
class MMessageWrapper;
class RMessageWrapper;
}  // namespace protocol

class NetworkManager {
 public:
  /// Default largest envelope accepted on either connection (bytes): 4 MiB.
  static constexpr unsigned kDefaultMaxFrameSize = 4u * 1024u * 1024u;

  /// The one manager, created on first use (logs "Network Manager Init") with nothing pending.
  /// Any thread.
  static NetworkManager* sharedNetworkManager();
  /// Logs "Network Manager Destroy" and forgets the manager's state, so the next access finds a
  /// fresh manager (logging "Network Manager Init" again) with nothing pending and the default
  /// frame limit. The connections themselves are not touched. The object itself stays valid, so
  /// a host thread still delivering bytes never meets a freed manager.
  static void purgeNetworkManager();
  /// Does nothing.
  void release();

  /// Drops the lobby stream's pending bytes, logs "connect master %s %d", asks the host to open
  /// the lobby connection and begins the analytics event "connectMaster" ("address" = host:port).
  /// The outcome arrives as kMsgMasterConnected or kMsgMasterConnectFailed. Engine thread.
  void connectMaster();
  /// Does nothing: the core never closes the lobby connection.
  void quitMaster();
  /// Begins the analytics event "connectRoom" ("address" = `address`), logs "connectRoom %s" and
  /// drops the table stream's pending bytes. A "socket" address with a port in 1..65535 logs
  /// "connectRoom native %s %d" and asks the host to connect to its host and port; any other
  /// address makes no connection, logs why and queues kMsgRoomConnectFailed. Engine thread.
  void connectRoom(const std::string& address);
  /// Asks the host to close the table connection; the outcome arrives as kMsgRoomDisconnected.
  void quitRoom();
  /// Picks the room with the installed room lookup (the client state's
  /// DataManager::getRoominfoByType: above 10 a room id, else a game kind whose open room is
  /// drawn at random), begins the analytics event "connectRoom"
  /// ("address" = host:port), logs "connectRoom %d %s %d" (id, host, port) and drops the table
  /// stream's pending bytes. A room with a port in 1..65535 logs "connectRoom native %s %d" and
  /// asks the host to connect; any other (no room known yet) makes no connection, logs why and
  /// queues kMsgRoomConnectFailed. Engine thread.
  void connectRoom(int roomNumber);

  /// How connectRoom(int) finds its room; the record is read at once and not kept. Installed at
  /// start-up by the application, so the connections need not know the client state. Without
  /// one (or when it gives null) the connect is refused like a room without a port.
  using RoomLookup = std::function<const SRoominfo*(int roomNumber)>;
  void setRoomLookup(RoomLookup lookup) { m_fRoomLookup = std::move(lookup); }

  /// Take ownership of `envelope`, hand it to the host as one frame (varint32 size, then the
  /// envelope; unset required fields are not checked) and delete it, also when no host is
  /// installed. A null envelope is refused with a log line. Any thread.
  void sendMaster(protocol::MMessageWrapper* envelope);
  void sendRoom(protocol::RMessageWrapper* envelope);

  /// Take one received chunk of that connection (any split of the stream). Every frame that
  /// completes is parsed and queued once, in order, as a kEventMaster / kEventRoom event; a frame
  /// that does not parse logs "Master message phrase fail" / "Room message phrase fail" and is
  /// skipped. A size prefix longer than four bytes or above the frame limit drops the pending
  /// bytes and the rest of the chunk and logs one line; the connection's bytes are then ignored
  /// until it is asked for again or reported lost. The table connection is closed through the
  /// host (disconnectRoom); for the lobby connection the loss is queued at once as
  /// kMsgMasterDisconnected and the host is asked to close it (disconnectMaster).
  /// Host thread; one thread per connection at a time (the host's contract).
  void recvMaster(const void* bytes, unsigned length);
  void recvRoom(const void* bytes, unsigned length);

  /// Drop that connection's pending bytes so a new stream never starts with an old frame's
  /// tail. connectMaster/connectRoom call them; the host callbacks call them when a connection
  /// is reported lost or its connect failed. Any thread.
  void dropMasterPending();
  void dropRoomPending();

  /// Largest envelope accepted (bytes), 1 .. 2^28 - 1; default kDefaultMaxFrameSize. A value
  /// outside the range is refused with a log line and the setting is left as it was.
  void setMaxFrameSize(unsigned bytes);
  [[nodiscard]] unsigned getMaxFrameSize() const {
    return m_iMaxFrameSize.load(std::memory_order_relaxed);
  }

  /// Bytes kept from an unfinished frame on that connection. Any thread.
  [[nodiscard]] std::size_t getMasterPendingSize() const;
  [[nodiscard]] std::size_t getRoomPendingSize() const;

  /// Prefix bytes for `value` taken as unsigned: 1 below 2^7, 2 below 2^14, 3 below 2^21,
  /// 4 below 2^28, else 5.
  [[nodiscard]] static int computeRawVarint32Size(int value);

  NetworkManager(const NetworkManager&) = delete;
  NetworkManager& operator=(const NetworkManager&) = delete;

 private:
  enum class EConnection { kMaster, kRoom };

  // One connection's receive state.
  struct Stream {
    mutable std::mutex m_mMutex;  // guards the fields below
    FrameReader m_oReader;
    bool m_bDiscarding = false;  // after a framing error, until the stream is reset
  };

  NetworkManager() = default;
  // The one object, created on first use without a log line (sharedNetworkManager logs).
  static NetworkManager& instance();
  void receive(EConnection connection, const unsigned char* bytes, std::size_t length);
  // Asks the host for the table connection when `port` is usable; otherwise logs `refusal` and
  // queues kMsgRoomConnectFailed.
  void openRoom(const std::string& host, int port, const char* refusal);
  void dropPending(Stream& stream);
  Stream& stream(EConnection connection) {
    return connection == EConnection::kMaster ? m_oMaster : m_oRoom;
  }

  Stream m_oMaster;
  Stream m_oRoom;
  std::atomic<unsigned> m_iMaxFrameSize{kDefaultMaxFrameSize};
  RoomLookup m_fRoomLookup;  // engine thread only, like connectRoom
};
