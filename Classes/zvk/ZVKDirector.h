// The layout runtime's one process-wide service object: loading layout files with their
// controllers, scenes from layout files with named transitions, two stored volume settings with
// effect and music playback, a modal dialog mode for popups, HTTP requests with form parameters
// and JSON replies, downloads with an on-disk cache, and WebSocket clients with JSON messages.
// Engine thread only; the network work runs on the engine's workers and comes back on the
// engine thread, where every callback here runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/WeakPtr.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/WebSocket.h"
#include "zvk/RequestUrl.h"

namespace engine {
class Node;
class Scene;
class Sprite;
namespace network {
class Downloader;
class HttpClient;
class HttpResponse;
}  // namespace network
}  // namespace engine

namespace zvk {

/// A raw reply: the engine's client and response, valid for the call (retain to keep them).
using HttpRawCallback = std::function<void(engine::network::HttpClient* client,
                                           engine::network::HttpResponse* response)>;
/// A JSON reply: `code` is ZVKDirector::kJsonOk with the parsed document, kJsonParseError or
/// kJsonNotContainer with what was parsed (if anything), or for any other reply the HTTP status
/// (the engine's error code for a failed connection) with an empty document. The document is
/// valid for the call only.
using HttpJsonCallback = std::function<void(int code, rapidjson::Document& document)>;
/// The downloaded bytes; the callback may move them out.
using DownloadDataCallback = std::function<void(std::vector<unsigned char>& data)>;
/// The absolute path of the cache file that holds the download.
using DownloadFileCallback = std::function<void(std::string path)>;
/// A WebSocket's state change (ZVKDirector::EWebSocketState) and its client.
using WebSocketStateCallback = std::function<void(int state, engine::network::WebSocket* client)>;
/// A WebSocket text or binary message that parsed as a JSON object; valid for the call only.
using WebSocketMessageCallback = std::function<void(rapidjson::Document& document)>;

/// Who waits for an HTTP reply: named by its address, which cancelHttpRequest and
/// getPendingHttpCount take, and which the log line of a dropped reply shows.
/// - An engine object (anything derived from engine::Ref, passed with its own type) is watched,
///   not kept: its reply is never delivered once it has been destroyed, and an object its owners
///   let go goes at once, however long its request still waits. A ZVKComponent also withdraws
///   its requests when it is destroyed.
/// - Any other pointer is opaque: the caller withdraws it (cancelHttpRequest) before it goes.
/// - Null: nobody; the reply is always delivered.
/// Engine thread only, like the objects it watches.
class HttpTarget {
 public:
  // Implicit, so that callers pass their pointer as they would pass a void*.
  HttpTarget() = default;
  HttpTarget(std::nullptr_t) {}
  HttpTarget(void* opaque) : m_pAddress(opaque) {}
  /// Chosen over the opaque form for engine objects, whose lifetime is then watched.
  template <typename T, std::enable_if_t<std::is_base_of<engine::Ref, T>::value, int> = 0>
  HttpTarget(T* object) : m_pAddress(object), m_object(object), m_bWatched(object != nullptr) {}

  [[nodiscard]] void* getAddress() const { return m_pAddress; }
  /// The engine object whose lifetime is watched; null for an opaque or null target, and once
  /// the object has been destroyed.
  [[nodiscard]] engine::Ref* getObject() const { return m_object.get(); }
  /// True when the target is an engine object that has been destroyed.
  [[nodiscard]] bool isGone() const { return m_bWatched && m_object.expired(); }

 private:
  void* m_pAddress = nullptr;
  engine::WeakPtr<engine::Ref> m_object;
  bool m_bWatched = false;  // an engine object was given
};

class ZVKDirector : public engine::Ref, public engine::network::WebSocket::Delegate {
 public:
  // --- constants ------------------------------------------------------------------------------
  /// Result codes of the JSON forms besides the HTTP status.
  static constexpr int kJsonOk = 200;
  static constexpr int kJsonParseError = 600;    ///< the body is not JSON
  static constexpr int kJsonNotContainer = 601;  ///< JSON, but neither an object nor an array
  /// Stored settings (percent, 0..100) in the engine's UserDefault, and their default.
  static constexpr const char* kEffectsVolumeKey = "EffectsVolume";
  static constexpr const char* kMusicVolumeKey = "MusicVolume";
  static constexpr int kDefaultVolume = 50;
  static constexpr int kMaxVolume = 100;
  /// getMusicId() while no music track was started (track ids start at 0).
  static constexpr int kNoMusic = -1;
  /// Seconds between a tap outside a closing dialog and the dialog's removal.
  static constexpr float kDialogCloseDelaySeconds = 0.1f;
  /// Allocation chunk of the documents handed to JSON callbacks, in bytes.
  static constexpr std::size_t kJsonChunkBytes = 1024;

  /// What a WebSocket state callback is told.
  enum EWebSocketState {
    kWebSocketNone = 0,  ///< recorded state before anything happened
    kWebSocketOpen = 1,
    kWebSocketClosed = 2,
    kWebSocketError = 3,
    kWebSocketParseError = 4,  ///< a message that is not JSON (the state is not recorded)
    kWebSocketNotObject = 5,   ///< a JSON message that is not an object (not recorded either)
  };

  // --- the instance ---------------------------------------------------------------------------
  /// Made on first call and kept for the life of the process. Its construction turns on the
  /// engine HTTP client's cookies, kept in memory (see setCookieFile).
  static ZVKDirector* getInstance();
  /// The instance when it has been made, else null (never makes it).
  [[nodiscard]] static ZVKDirector* getInstanceOrNull();
  /// Test fixture: drops every pending request (no callback will run), download and WebSocket
  /// client, and restores every setting (base URLs, cookies, no music). Does nothing when the
  /// instance was never made.
  static void reset();

  // --- layouts (static: they use no state of the instance) ------------------------------------
  /// Reads the layout file `path` with a new reader (autoreleased; the layout's root keeps it
  /// alive through its clean-up node) under `parent` (null in every caller of the game), sets
  /// the root's user data to `userData`, attaches one new component per node that names a
  /// registered class, and starts the animations marked to play on load. Logs "load file %s ";
  /// returns the root, or null with "can't find zvk file %s " when the file yields nothing, or
  /// with a log line when the root is not a node. The root is not retained for the caller.
  static engine::Node* load(engine::Node* parent, const std::string& path, void* userData);
  /// load(null, path, userData), then adds the root to `parent` as a plain child when both
  /// exist. Returns the root or null.
  static engine::Node* addNode(engine::Node* parent, const std::string& path, void* userData);

  // --- scenes (static) ------------------------------------------------------------------------
  /// Loads `path` as a scene (a root that is not a scene is wrapped in a new one) and runs it:
  /// as the first scene, or replacing the running one. A file that yields nothing is logged and
  /// nothing changes. Returns the scene or null.
  static engine::Scene* runScene(const std::string& path);
  /// Logs "replaceScene %s %s %f"; loads `path` as for runScene and replaces the running scene
  /// through the transition named `transition` lasting `duration` seconds. Null, with nothing
  /// changed, when the file yields nothing.
  static engine::Scene* replaceScene(const std::string& path, const std::string& transition,
                                     float duration);
  /// As replaceScene without the first log line, pushing over the running scene.
  static engine::Scene* pushScene(const std::string& path, const std::string& transition,
                                  float duration);
  /// `scene` wrapped in the engine transition named `name` ("TransitionFade", "TransitionSlideInR",
  /// ... "TransitionProgressOutIn") lasting `duration` seconds; `scene` itself for any other name
  /// (the empty one included), or when the engine refuses the transition (logged). Null for a
  /// null scene.
  static engine::Scene* getTransitionScene(const std::string& name, float duration,
                                           engine::Scene* scene);

  // --- audio ----------------------------------------------------------------------------------
  /// Stores the volume (percent) brought into 0..100.
  void setEffectsVolume(int volume);
  /// The stored effects volume (percent, default 50), brought into 0..100.
  [[nodiscard]] int getEffectsVolume() const;
  /// Stores the volume (percent) brought into 0..100 and applies it to the music track.
  void setMusicVolume(int volume);
  /// The stored music volume (percent, default 50), brought into 0..100.
  [[nodiscard]] int getMusicVolume() const;
  /// Logs "playEffect %s %f" and plays the file through the engine's id player at the effects
  /// volume. Returns the track id, or -1 when the file does not resolve.
  int playEffect(const std::string& path, bool loop);
  /// Stops the music track started before, logs "playMusic %s %f" and plays the file looping at
  /// the music volume. Returns the new track id (kept as getMusicId()), or -1.
  int playMusic(const std::string& path);
  /// The music track started by playMusic, or kNoMusic.
  [[nodiscard]] int getMusicId() const;

  // --- dialog mode (static) -------------------------------------------------------------------
  /// Makes `node` modal: a swallowing touch listener at the node's scene-graph priority claims
  /// every touch that begins while the node is on the stage, so nothing below it receives one.
  /// With `closeOnOutsideTap`, a touch that begins outside `rect` (in the node's own space; the
  /// zero rectangle means the node's content rectangle, (0, 0) to its content size) removes the
  /// node from its parent with cleanup 0.1 s later. The listener lives and goes with the node.
  /// A null node is refused with a log line.
  static void endableDialogMode(engine::Node* node, const engine::Rect& rect,
                                bool closeOnOutsideTap);

  // --- HTTP -----------------------------------------------------------------------------------
  /// Prefixed to request paths and download URLs that have no scheme ("scheme://"). Empty at
  /// first.
  void setBaseUrl(const std::string& url);
  [[nodiscard]] const std::string& getBaseUrl() const;
  /// Keeps the HTTP client's cookies in `file` (read and written), or only in memory for "",
  /// the default. Applies to requests sent afterwards.
  void setCookieFile(const std::string& file);
  [[nodiscard]] const std::string& getCookieFile() const;

  /// Sends a GET to completeUrl(baseUrl, path) with `params` percent-encoded as its query.
  /// `target` names who waits for the reply (HttpTarget): cancelHttpRequest(target) withdraws
  /// it. The callback runs once on the engine thread with the reply, unless the request was
  /// withdrawn, its target destroyed, or reset() ran. A URL the engine refuses is logged and
  /// answered on the next frame as a failed reply (code 3, a malformed URL), so callers always
  /// hear back; the return value is false then, else true.
  bool httpGet(const std::string& path, const HttpParams& params, HttpRawCallback callback,
               HttpTarget target = {});
  /// As httpGet, with the encoded parameters as the form body of a POST.
  bool httpPost(const std::string& path, const HttpParams& params, HttpRawCallback callback,
                HttpTarget target = {});
  /// As httpPost, with PUT.
  bool httpPut(const std::string& path, const HttpParams& params, HttpRawCallback callback,
               HttpTarget target = {});
  /// The same requests with the reply parsed as JSON (see HttpJsonCallback).
  bool httpGetJson(const std::string& path, const HttpParams& params, HttpJsonCallback callback,
                   HttpTarget target = {});
  bool httpGetJson(const std::string& path, HttpJsonCallback callback, HttpTarget target = {});
  bool httpPostGetJson(const std::string& path, const HttpParams& params, HttpJsonCallback callback,
                       HttpTarget target = {});
  bool httpPostGetJson(const std::string& path, HttpJsonCallback callback, HttpTarget target = {});
  bool httpPutGetJson(const std::string& path, const HttpParams& params, HttpJsonCallback callback,
                      HttpTarget target = {});
  bool httpPutGetJson(const std::string& path, HttpJsonCallback callback, HttpTarget target = {});
  /// Withdraws every pending request, raw or JSON, sent with the target at `target`: their
  /// replies are dropped with the log line "invalid target  %p" and no callback runs. A
  /// ZVKComponent does this for itself when it is destroyed. Null does nothing.
  void cancelHttpRequest(void* target);
  /// Requests sent and not yet answered or withdrawn (those with a null target included).
  [[nodiscard]] std::size_t getPendingHttpCount() const;
  /// Pending requests sent with `target`.
  [[nodiscard]] std::size_t getPendingHttpCount(void* target) const;

  // --- downloads ------------------------------------------------------------------------------
  /// Downloads completeUrl(baseUrl, url) into memory; the callback gets the bytes on success.
  /// Failures are only logged. Each call has its own handlers, so downloads may overlap.
  /// Returns false when the URL is refused (logged; no callback).
  bool downloadData(const std::string& url, DownloadDataCallback callback);
  /// Fetches completeUrl(baseUrl, url) into its cache file (getCacheFilePath). A cache file
  /// that exists and is not empty is handed to the callback at once, within this call, without
  /// network access. Otherwise the download goes to a temporary file renamed onto the cache
  /// file only when complete, and the callback gets the path on success. Failures are only
  /// logged. Returns false when the URL is refused (logged; no callback).
  bool downloadFile(const std::string& url, DownloadFileCallback callback);
  /// Fetches `url` as downloadFile does and then shows the file on `sprite`, scaled so that it
  /// keeps the size it had on screen before (per axis; an axis whose old or new size is 0 keeps
  /// its scale). The sprite is retained until the download ends, however it ends. A null sprite
  /// is refused with a log line.
  void downloadSprite(const std::string& url, engine::Sprite* sprite);
  /// The cache file of `url` (completed with the base URL): the writable folder + its
  /// URL-safe cache name (detail/DownloadCache.h).
  [[nodiscard]] std::string getCacheFilePath(const std::string& url) const;
  /// Downloads started and not yet finished.
  [[nodiscard]] std::size_t getPendingDownloadCount() const;

  // --- WebSocket ------------------------------------------------------------------------------
  /// Prefixed to WebSocket addresses that have no scheme. Empty at first.
  void setSocketBaseUrl(const std::string& url);
  [[nodiscard]] const std::string& getSocketBaseUrl() const;
  /// Opens a WebSocket client to completeUrl(socketBaseUrl, url) with the director as its
  /// delegate. The director owns the client (it stays until reset()); the caller may send and
  /// close through it. Returns null with "init websocket error" when the client cannot start
  /// (a URL that is not ws://), and then records nothing.
  engine::network::WebSocket* initWebsocket(const std::string& url,
                                            WebSocketStateCallback stateCallback,
                                            WebSocketMessageCallback messageCallback);
  /// The last recorded state of `client` (EWebSocketState 0..3), or -1 for a client the
  /// director does not hold.
  [[nodiscard]] int getWebsocketState(engine::network::WebSocket* client) const;

  // WebSocket::Delegate, called by the clients on the engine thread.
  void onOpen(engine::network::WebSocket* ws) override;
  void onMessage(engine::network::WebSocket* ws,
                 const engine::network::WebSocket::Data& data) override;
  void onClose(engine::network::WebSocket* ws) override;
  void onError(engine::network::WebSocket* ws,
               engine::network::WebSocket::ErrorCode error) override;

 protected:
  ZVKDirector();
  ~ZVKDirector() override;

 private:
  /// One request waiting for its reply. The handle, not the target pointer, identifies it, so a
  /// new object at a withdrawn target's address never receives the old reply.
  struct PendingRequest {
    uint64_t handle = 0;
    HttpTarget target;                // as the caller gave it
    const void* component = nullptr;  // the target's ZVKComponent part, which withdraws itself
    uint64_t engineId = 0;  // the HTTP client's id; 0 for a refused request answered locally
  };
  struct SocketRecord {
    std::unique_ptr<engine::network::WebSocket> client;
    WebSocketStateCallback stateCallback;
    WebSocketMessageCallback messageCallback;
    int state = kWebSocketNone;
  };
  /// Everything reset() restores.
  struct State {
    std::vector<PendingRequest> targets;  // in send order
    uint64_t nextHandle = 1;
    std::string baseUrl;
    std::string socketBaseUrl;
    std::string cookieFile;  // "" keeps cookies in memory
    int musicId = kNoMusic;
    std::map<engine::network::WebSocket*, SocketRecord> sockets;
    std::unique_ptr<engine::network::Downloader> downloader;
  };

  bool sendRequest(engine::network::HttpRequest::Type type, const std::string& path,
                   const HttpParams& params, HttpRawCallback callback, HttpTarget target);
  bool sendJsonRequest(engine::network::HttpRequest::Type type, const std::string& path,
                       const HttpParams& params, HttpJsonCallback callback, HttpTarget target);
  /// Takes the pending entry `handle` out and tells whether its reply may be delivered: false
  /// when it was withdrawn or its target has been destroyed. `taken` receives the entry.
  bool takePending(uint64_t handle, PendingRequest& taken);
  bool fetchFile(const std::string& url, DownloadFileCallback onSuccess,
                 std::function<void()> onFailure);
  void setSocketState(engine::network::WebSocket* ws, int state, bool record);
  void clearState();

  State m_oState;
  uint64_t m_iGeneration = 0;  // raised by reset(), so replies of an earlier state are dropped
};

}  // namespace zvk
