// The director's services: layouts, scenes, audio settings, dialog mode, HTTP with JSON replies,
// downloads with their cache, WebSocket clients.
#include "zvk/ZVKDirector.h"

#include <algorithm>
#include <cstring>  // memchr: a JSON text never holds a NUL byte

#include <rapidjson/error/error.h>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/network/Downloader.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpResponse.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transitions.h"
#include "engine/sprites/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "zvk/ZVKAnimationManager.h"
#include "zvk/ZVKComponent.h"
#include "zvk/ZVKReader.h"
#include "zvk/detail/DownloadCache.h"

namespace zvk {
namespace {

using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;
using engine::network::WebSocket;

// Null until the first getInstance. Destructors look at it through getInstanceOrNull, so that
// destroying an object never creates the director and, with it, the HTTP client.
ZVKDirector* g_pInstance = nullptr;  // made on first use, never destroyed

// libcurl's code for a malformed URL: what a request the engine refused is answered with, so
// JSON callers see the same kind of code as for any failed connection.
constexpr long kRefusedUrlCode = 3;
// Tag of the delayed removal that an outside tap starts, so a second tap adds no second one.
constexpr int kDialogCloseActionTag = 0x7a766b01;

// Applied both when a volume is stored and when it is read, so a value that got into the stored
// settings another way still comes out in range.
int clampVolume(int volume) {
  return std::clamp(volume, 0, ZVKDirector::kMaxVolume);
}

// Parses `length` bytes as one JSON text. Returns the parser's error code, or
// kParseErrorDocumentRootNotSingular for a NUL byte after the value: the parser reads a NUL as
// the end of the text, and a text that holds one is no JSON.
rapidjson::ParseErrorCode parseJson(rapidjson::Document& document, const char* data,
                                    std::size_t length) {
  static const char kEmpty[] = "";
  // The data pointer of an empty vector may be null. It is replaced by an empty text, so an empty
  // body ends as an ordinary parse error instead of a read through null.
  if (data == nullptr) {
    data = kEmpty;
    length = 0;
  }
  document.Parse(data, length);
  if (document.HasParseError()) return document.GetParseError();
  if (length > 0 && std::memchr(data, '\0', length) != nullptr)
    return rapidjson::kParseErrorDocumentRootNotSingular;
  return rapidjson::kParseErrorNone;
}

// The JSON result code of a 200 body, with its log line for the failures.
int parseJsonReply(rapidjson::Document& document, const char* data, std::size_t length) {
  const rapidjson::ParseErrorCode error = parseJson(document, data, length);
  if (error != rapidjson::kParseErrorNone) {
    engine::log("json parse error %d", static_cast<int>(error));
    return ZVKDirector::kJsonParseError;
  }
  // A bare number, string or null is valid JSON but gets its own code. The document keeps the
  // parsed value, so the callback can still look at it.
  if (!document.IsObject() && !document.IsArray()) {
    engine::log("invalid json object");
    return ZVKDirector::kJsonNotContainer;
  }
  return ZVKDirector::kJsonOk;
}

// Hands a JSON form's reply to its callback as a result code and a document.
void deliverJson(HttpResponse* response, const HttpJsonCallback& callback) {
  HttpRequest* request = response->getHttpRequest();
  const HttpRequest::Type type = request->getRequestType();
  const long status = response->getResponseCode();
  // Declared before the document, which allocates from it, so that it is destroyed after it. Both
  // end with this function: a callback must copy what it wants to keep.
  rapidjson::MemoryPoolAllocator<> pool(ZVKDirector::kJsonChunkBytes);
  rapidjson::Document document(&pool);
  // A status other than 200 is passed on as it is, with a document that holds null: a 404 reaches
  // the callback as 404. For a 200 the result of the parse takes its place.
  int code = static_cast<int>(status);
  if (status == ZVKDirector::kJsonOk) {
    const std::vector<char>& body = response->getResponseData();
    engine::log("httpresponse %s %s: status %ld, %zu bytes", engine::network::requestTypeName(type),
                pathForLog(request->getUrl()).c_str(), status, body.size());
    code = parseJsonReply(document, body.data(), body.size());
  } else if (type != HttpRequest::Type::Get) {
    engine::log("http status %ld", status);
  }
  // An empty callback is allowed; the body has been parsed and its errors logged all the same.
  if (callback) callback(code, document);
}

// Scene transitions by name.
using TransitionMaker = engine::Scene* (*)(float duration, engine::Scene* scene);

// Gives each transition class a plain function of one signature, so that all of them fit in one
// table of function pointers.
template <typename Kind>
engine::Scene* makeTransition(float duration, engine::Scene* scene) {
  return Kind::create(duration, scene);
}

// The page turn needs a third argument at creation, so the template cannot make it.
engine::Scene* makePageTurn(float duration, engine::Scene* scene) {
  return engine::TransitionPageTurn::create(duration, scene, false);
}

TransitionMaker findTransition(const std::string& name) {
  using namespace engine;
  // Built on the first call and kept. Names must match exactly, case included; a name that is not
  // in the table gives null, which getTransitionScene takes as "no transition".
  static const std::map<std::string, TransitionMaker> kTransitions = {
      {"TransitionSlideInR", &makeTransition<TransitionSlideInR>},
      {"TransitionRotoZoom", &makeTransition<TransitionRotoZoom>},
      {"TransitionJumpZoom", &makeTransition<TransitionJumpZoom>},
      {"TransitionMoveInL", &makeTransition<TransitionMoveInL>},
      {"TransitionMoveInR", &makeTransition<TransitionMoveInR>},
      {"TransitionMoveInT", &makeTransition<TransitionMoveInT>},
      {"TransitionMoveInB", &makeTransition<TransitionMoveInB>},
      {"TransitionSlideInL", &makeTransition<TransitionSlideInL>},
      {"TransitionSlideInB", &makeTransition<TransitionSlideInB>},
      {"TransitionSlideInT", &makeTransition<TransitionSlideInT>},
      {"TransitionShrinkGrow", &makeTransition<TransitionShrinkGrow>},
      {"TransitionFlipX", &makeTransition<TransitionFlipX>},
      {"TransitionFlipY", &makeTransition<TransitionFlipY>},
      {"TransitionFlipAngular", &makeTransition<TransitionFlipAngular>},
      {"TransitionZoomFlipX", &makeTransition<TransitionZoomFlipX>},
      {"TransitionZoomFlipY", &makeTransition<TransitionZoomFlipY>},
      {"TransitionFade", &makeTransition<TransitionFade>},
      {"TransitionCrossFade", &makeTransition<TransitionCrossFade>},
      {"TransitionTurnOffTiles", &makeTransition<TransitionTurnOffTiles>},
      {"TransitionSplitCols", &makeTransition<TransitionSplitCols>},
      {"TransitionSplitRows", &makeTransition<TransitionSplitRows>},
      {"TransitionFadeTR", &makeTransition<TransitionFadeTR>},
      {"TransitionFadeBL", &makeTransition<TransitionFadeBL>},
      {"TransitionFadeUp", &makeTransition<TransitionFadeUp>},
      {"TransitionFadeDown", &makeTransition<TransitionFadeDown>},
      {"TransitionPageTurn", &makePageTurn},
      {"TransitionProgress", &makeTransition<TransitionProgress>},
      {"TransitionProgressRadialCCW", &makeTransition<TransitionProgressRadialCCW>},
      {"TransitionProgressRadialCW", &makeTransition<TransitionProgressRadialCW>},
      {"TransitionProgressHorizontal", &makeTransition<TransitionProgressHorizontal>},
      {"TransitionProgressVertical", &makeTransition<TransitionProgressVertical>},
      {"TransitionProgressInOut", &makeTransition<TransitionProgressInOut>},
      {"TransitionProgressOutIn", &makeTransition<TransitionProgressOutIn>},
  };
  auto it = kTransitions.find(name);
  return it == kTransitions.end() ? nullptr : it->second;
}

// A scene file's root as a scene: a root of another kind is wrapped in a new scene.
engine::Scene* loadScene(const std::string& path) {
  // Loaded without a parent, so the root is free to be shown as a scene or to become the child of
  // a new one. There is no user data: controllers of a scene file find null there.
  engine::Node* root = ZVKDirector::load(nullptr, path, nullptr);
  if (root == nullptr) return nullptr;
  if (auto* scene = dynamic_cast<engine::Scene*>(root)) return scene;
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(root);
  return scene;
}

// Loads `path` as a scene and hands it, in the named transition, to the engine's `show` (its
// replacement or its push). Returns the loaded scene, or null with nothing changed.
engine::Scene* showScene(const char* caller, const std::string& path, const std::string& transition,
                         float duration, void (engine::Director::*show)(engine::Scene*)) {
  // The file is loaded before the engine's director is touched, so a missing or broken file leaves
  // the current scene running.
  engine::Scene* scene = loadScene(path);
  if (scene == nullptr) {
    engine::log("%s %s: the file yields no scene; nothing changes", caller, path.c_str());
    return nullptr;
  }
  (engine::Director::getInstance()->*show)(
      ZVKDirector::getTransitionScene(transition, duration, scene));
  // The loaded scene, not the transition around it, so a caller can look for its nodes whichever
  // transition was used.
  return scene;
}

}  // namespace

// --- the instance ---------------------------------------------------------------------------------

ZVKDirector* ZVKDirector::getInstance() {
  // The constructor runs clearState before the pointer is assigned, so getInstanceOrNull still
  // gives null during construction.
  if (g_pInstance == nullptr) g_pInstance = new ZVKDirector();
  return g_pInstance;
}

ZVKDirector* ZVKDirector::getInstanceOrNull() {
  return g_pInstance;
}

void ZVKDirector::reset() {
  // The object itself stays, so pointers to the director remain valid; only its state is renewed.
  // Without an instance there is nothing to clear, and none is made.
  if (g_pInstance != nullptr) g_pInstance->clearState();
}

ZVKDirector::ZVKDirector() {
  // Shares the path of a reset, which also makes the downloader that the download methods use
  // without a null check.
  clearState();
}

ZVKDirector::~ZVKDirector() = default;

void ZVKDirector::clearState() {
  // Each request remembers the generation it was sent in. One sent in generation 1 whose reply is
  // delivered after a reset finds 2 and returns before it reads the new state or calls its
  // callback.
  ++m_iGeneration;  // replies already queued for the engine thread find a newer generation
  HttpClient* client = HttpClient::getInstance();
  for (const PendingRequest& pending : m_oState.targets) {
    // An id of 0 belongs to a request that the client refused. It has nothing to cancel there; its
    // queued answer is stopped by the generation instead.
    if (pending.engineId != 0) client->cancel(pending.engineId);
  }
  // The old downloader and sockets go when `old` does: tasks are aborted (their handlers, and the
  // sprites they hold, released) and the clients drop their connections without calling back.
  State old = std::move(m_oState);
  // The fresh state must be in place before the old one is destroyed at the end of the function:
  // what is released then may come back to the director, as a component's destructor does with
  // cancelHttpRequest.
  m_oState = State{};
  m_oState.downloader = std::make_unique<engine::network::Downloader>();
  // The HTTP client is shared and outlives the reset, so it has to be told the fresh state's
  // cookie file or it would go on with the old one.
  client->enableCookies(m_oState.cookieFile);
}

// --- layouts --------------------------------------------------------------------------------------

engine::Node* ZVKDirector::load(engine::Node* parent, const std::string& path, void* userData) {
  // Each load gets its own reader, and with it its own animation manager, so tags and names of two
  // layouts do not meet.
  ZVKReader* reader = ZVKReader::create();
  engine::log("load file %s ", path.c_str());
  engine::Ref* object = reader->read(parent, path);
  if (object == nullptr) {
    engine::log("can't find zvk file %s ", path.c_str());
    return nullptr;
  }
  auto* root = dynamic_cast<engine::Node*>(object);
  if (root == nullptr) {
    engine::log("load file %s: the layout's root is not a node; nothing is loaded", path.c_str());
    // This exit comes before attachComponents and playAuto, so a layout with an unusable root gets
    // no controllers and starts no animations.
    reader->clearComponentNodes();
    return nullptr;
  }
  // Before any component is attached, so controllers find it when their owner enters the stage.
  root->setUserData(userData);
  // Components come before the automatic animations, so the layout's controllers exist by the time
  // the first animation starts.
  reader->attachComponents(getComponentRegistry());
  reader->getAnimationManager()->playAuto();
  return root;
}

engine::Node* ZVKDirector::addNode(engine::Node* parent, const std::string& path, void* userData) {
  // Loaded with a null parent and added only afterwards. When the parent is already on stage, the
  // layout therefore enters with its user data and components in place. With a null parent the
  // root is returned unattached.
  engine::Node* root = load(nullptr, path, userData);
  if (root != nullptr && parent != nullptr) parent->addChild(root);
  return root;
}

// --- scenes ---------------------------------------------------------------------------------------

engine::Scene* ZVKDirector::runScene(const std::string& path) {
  engine::Scene* scene = loadScene(path);
  if (scene == nullptr) {
    engine::log("runScene %s: the file yields no scene; nothing changes", path.c_str());
    return nullptr;
  }
  engine::Director* director = engine::Director::getInstance();
  // With an empty scene stack there is no running scene to replace, so the first scene has to be
  // started; later calls replace the current one, without a transition.
  if (director->getSceneStackSize() == 0) {
    director->runWithScene(scene);
  } else {
    director->replaceScene(scene);
  }
  return scene;
}

engine::Scene* ZVKDirector::replaceScene(const std::string& path, const std::string& transition,
                                         float duration) {
  engine::log("replaceScene %s %s %f", path.c_str(), transition.c_str(), duration);
  // The engine's method is passed as a member pointer, so replacing and pushing share one path;
  // the name in the first argument only serves the log.
  return showScene("replaceScene", path, transition, duration, &engine::Director::replaceScene);
}

engine::Scene* ZVKDirector::pushScene(const std::string& path, const std::string& transition,
                                      float duration) {
  return showScene("pushScene", path, transition, duration, &engine::Director::pushScene);
}

// A scene that is not null always gives a result that is not null: the transition, or the scene
// itself when the name is unknown or the transition is refused. showScene relies on this, since it
// hands the result straight to the engine.
engine::Scene* ZVKDirector::getTransitionScene(const std::string& name, float duration,
                                               engine::Scene* scene) {
  if (scene == nullptr) return nullptr;
  TransitionMaker make = findTransition(name);
  if (make == nullptr) return scene;
  engine::Scene* transition = make(duration, scene);
  if (transition == nullptr) {
    engine::log("getTransitionScene %s %f: the transition was refused; the scene shows without one",
                name.c_str(), duration);
    return scene;
  }
  return transition;
}

// --- audio ----------------------------------------------------------------------------------------

void ZVKDirector::setEffectsVolume(int volume) {
  // Only stored: effects that are already playing keep their volume, and playEffect reads the new
  // one at its next start.
  engine::UserDefault::getInstance()->setIntegerForKey(kEffectsVolumeKey, clampVolume(volume));
}

int ZVKDirector::getEffectsVolume() const {
  return clampVolume(
      engine::UserDefault::getInstance()->getIntegerForKey(kEffectsVolumeKey, kDefaultVolume));
}

void ZVKDirector::setMusicVolume(int volume) {
  // The clamped value is both stored and applied, so the running music and the setting agree. A
  // stored 70 plays at 0.7.
  const int stored = clampVolume(volume);
  engine::UserDefault::getInstance()->setIntegerForKey(kMusicVolumeKey, stored);
  // Without this check the audio engine would be given an id that belongs to no music.
  if (m_oState.musicId != kNoMusic)
    engine::AudioEngine::setVolume(m_oState.musicId, stored / 100.f);
}

int ZVKDirector::getMusicVolume() const {
  return clampVolume(
      engine::UserDefault::getInstance()->getIntegerForKey(kMusicVolumeKey, kDefaultVolume));
}

int ZVKDirector::playEffect(const std::string& path, bool loop) {
  const float volume = getEffectsVolume() / 100.f;
  engine::log("playEffect %s %f", path.c_str(), volume);
  // The id is not kept here, so a caller that starts a looping effect must keep it to be able to
  // stop it.
  return engine::AudioEngine::play2d(path, loop, volume);
}

int ZVKDirector::playMusic(const std::string& path) {
  // The old track is stopped first, because only one music id is kept: once it is overwritten,
  // nothing here could stop the earlier loop.
  if (m_oState.musicId != kNoMusic) engine::AudioEngine::stop(m_oState.musicId);
  const float volume = getMusicVolume() / 100.f;
  engine::log("playMusic %s %f", path.c_str(), volume);
  m_oState.musicId = engine::AudioEngine::play2d(path, true, volume);
  return m_oState.musicId;
}

int ZVKDirector::getMusicId() const {
  return m_oState.musicId;
}

// --- dialog mode ----------------------------------------------------------------------------------

void ZVKDirector::endableDialogMode(engine::Node* node, const engine::Rect& rect,
                                    bool closeOnOutsideTap) {
  if (node == nullptr) {
    engine::log("endableDialogMode: the node is null; pass the popup to make modal");
    return;
  }
  // A rectangle whose far corner is at zero, such as the empty one, stands for the node's whole
  // content. The choice is made once and copied into the listener, so a later change of the node's
  // size does not move the border.
  const engine::Rect area = rect.getMaxX() == 0.f && rect.getMaxY() == 0.f
                                ? engine::Rect(engine::Vec2::ZERO, node->getContentSize())
                                : rect;
  // Touches are swallowed, so what lies beneath the popup does not get them. This holds even when
  // closing by an outside tap is turned off.
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // The listener goes with the node (scene-graph priority), so the raw pointer never dangles.
  listener->onTouchBegan = [node, area, closeOnOutsideTap](engine::Touch* touch, engine::Event*) {
    // The touch is converted to the node's own space, so the rectangle is measured from the node's
    // origin and follows the node when it is moved or scaled.
    if (closeOnOutsideTap && !area.containsPoint(node->convertTouchToNodeSpace(touch)) &&
        node->getActionByTag(kDialogCloseActionTag) == nullptr) {
      // The popup stays modal during the delay, since its listener goes only when the node is
      // removed. Further outside taps in that time find the tagged action and start no second
      // removal.
      engine::Action* close = engine::Sequence::create(
          engine::DelayTime::create(kDialogCloseDelaySeconds), engine::RemoveSelf::create(true));
      close->setTag(kDialogCloseActionTag);
      node->runAction(close);
    }
    return true;  // claimed and swallowed, inside the rectangle or not
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      listener, node);
}

// --- HTTP -----------------------------------------------------------------------------------------

void ZVKDirector::setBaseUrl(const std::string& url) {
  // Read when a request is sent, so a change affects later requests and leaves those under way
  // alone.
  m_oState.baseUrl = url;
}

const std::string& ZVKDirector::getBaseUrl() const {
  return m_oState.baseUrl;
}

void ZVKDirector::setCookieFile(const std::string& file) {
  // Stored as well as applied, because sendRequest gives it to the client again before each send.
  m_oState.cookieFile = file;
  HttpClient::getInstance()->enableCookies(file);
}

const std::string& ZVKDirector::getCookieFile() const {
  return m_oState.cookieFile;
}

// The common path of all HTTP calls: build the request, record it as pending, then send it. The
// reply finds its record by handle, and a record that is gone silences the callback.
bool ZVKDirector::sendRequest(HttpRequest::Type type, const std::string& path,
                              const HttpParams& params, HttpRawCallback callback,
                              HttpTarget target) {
  const std::string form = encodeForm(params);
  std::string url = completeUrl(m_oState.baseUrl, path);
  HttpRequest* request = HttpRequest::create();
  request->setRequestType(type);
  // A GET carries its parameters in the query of the URL; POST and PUT carry the same encoded form
  // as their body.
  if (type == HttpRequest::Type::Get) {
    url = appendQuery(url, form);
  } else {
    // The form may carry credentials: only its size is logged.
    engine::log("form: %zu bytes", form.size());
    request->setRequestData(form.data(), form.size());
  }
  request->setUrl(url);
  request->setUserData(target.getAddress());

  // Replies are matched by this number and not by the target, since one target may have several
  // requests pending. A reset starts the numbering again, so an old handle can equal a new one;
  // that is why the reply compares generations before it looks for its handle.
  const uint64_t handle = m_oState.nextHandle++;
  request->setResponseCallback(
      [this, handle, generation = m_iGeneration, address = target.getAddress(),
       callback = std::move(callback)](HttpClient* client, HttpResponse* response) {
        if (generation != m_iGeneration) return;
        PendingRequest taken;
        // False when the request was withdrawn by cancelHttpRequest or its target has been
        // destroyed; in both cases the reply is dropped with a log line.
        if (!takePending(handle, taken)) {
          engine::log("invalid target  %p", address);
          return;
        }
        // The target lives through its callback, which may let go of it.
        const engine::RefPtr<engine::Ref> keepAlive(taken.target.getObject());
        // The record has already been removed, so the callback may send, cancel or reset without
        // disturbing the entry it was called for.
        if (callback) callback(client, response);
      });
  PendingRequest pending;
  pending.handle = handle;
  pending.target = target;
  // A component withdraws itself when destroyed, under its own address, which need not be the
  // one the caller gave.
  pending.component = dynamic_cast<const ZVKComponent*>(target.getObject());
  // Recorded before the send, so that even a refused request has an entry for its answer to find.
  // Its engine id stays unset until the client accepts it.
  m_oState.targets.push_back(std::move(pending));

  HttpClient* client = HttpClient::getInstance();
  client->enableCookies(m_oState.cookieFile);  // the client may have been made anew since
  const engine::network::HttpRequestId id = client->send(request);
  if (id != 0) {
    m_oState.targets.back().engineId = id;  // a send never answers from inside itself
    return true;
  }
  // The client has logged why. Answer on the next frame, as a real failure would be, so that a
  // caller waiting for its reply (a busy flag, a spinner) is not left waiting for ever.
  engine::log("http %s %s: answered as a failed request", engine::network::requestTypeName(type),
              pathForLog(url).c_str());
  // The request is held until then, because the client that refused it keeps no hold on it. The
  // answer goes through the same response callback as a real reply, so a cancel or a reset before
  // the next frame still silences it.
  engine::Director::getInstance()->performFunctionInEngineThread(
      [held = engine::RefPtr<HttpRequest>(request)]() {
        // A JSON callback gets this answer as code 3 with a null document, since the status is not
        // 200.
        HttpResponse* response = HttpResponse::create(held.get());
        response->setSucceed(false);
        response->setResponseCode(kRefusedUrlCode);
        response->setErrorBuffer("the URL is not an absolute http:// or https:// URL");
        const engine::network::HttpResponseCallback& deliver = held->getResponseCallback();
        if (deliver) deliver(HttpClient::getInstance(), response);
      });
  // False does not mean silence: the callback still gets its failure on the next frame, so a
  // caller should not report the error a second time on this result.
  return false;
}

bool ZVKDirector::sendJsonRequest(HttpRequest::Type type, const std::string& path,
                                  const HttpParams& params, HttpJsonCallback callback,
                                  HttpTarget target) {
  // The JSON callback is wrapped in a raw one, so the checks for reset, cancel and a destroyed
  // target come first and a dropped reply is never parsed.
  return sendRequest(
      type, path, params,
      [callback = std::move(callback)](HttpClient*, HttpResponse* response) {
        deliverJson(response, callback);
      },
      target);
}

bool ZVKDirector::takePending(uint64_t handle, PendingRequest& taken) {
  auto& targets = m_oState.targets;
  auto it = std::find_if(targets.begin(), targets.end(),
                         [handle](const PendingRequest& p) { return p.handle == handle; });
  if (it == targets.end()) return false;
  // The record leaves the list even when its target is gone, so the pending count goes down with
  // each reply. It is moved out before the erase, which would destroy it.
  taken = std::move(*it);
  targets.erase(it);
  return !taken.target.isGone();
}

bool ZVKDirector::httpGet(const std::string& path, const HttpParams& params,
                          HttpRawCallback callback, HttpTarget target) {
  return sendRequest(HttpRequest::Type::Get, path, params, std::move(callback), target);
}

bool ZVKDirector::httpPost(const std::string& path, const HttpParams& params,
                           HttpRawCallback callback, HttpTarget target) {
  return sendRequest(HttpRequest::Type::Post, path, params, std::move(callback), target);
}

bool ZVKDirector::httpPut(const std::string& path, const HttpParams& params,
                          HttpRawCallback callback, HttpTarget target) {
  return sendRequest(HttpRequest::Type::Put, path, params, std::move(callback), target);
}

bool ZVKDirector::httpGetJson(const std::string& path, const HttpParams& params,
                              HttpJsonCallback callback, HttpTarget target) {
  return sendJsonRequest(HttpRequest::Type::Get, path, params, std::move(callback), target);
}

bool ZVKDirector::httpGetJson(const std::string& path, HttpJsonCallback callback,
                              HttpTarget target) {
  // The explicit empty parameters select the overload that takes them; without them the call would
  // come back to this one.
  return httpGetJson(path, HttpParams{}, std::move(callback), target);
}

bool ZVKDirector::httpPostGetJson(const std::string& path, const HttpParams& params,
                                  HttpJsonCallback callback, HttpTarget target) {
  return sendJsonRequest(HttpRequest::Type::Post, path, params, std::move(callback), target);
}

bool ZVKDirector::httpPostGetJson(const std::string& path, HttpJsonCallback callback,
                                  HttpTarget target) {
  return httpPostGetJson(path, HttpParams{}, std::move(callback), target);
}

bool ZVKDirector::httpPutGetJson(const std::string& path, const HttpParams& params,
                                 HttpJsonCallback callback, HttpTarget target) {
  return sendJsonRequest(HttpRequest::Type::Put, path, params, std::move(callback), target);
}

bool ZVKDirector::httpPutGetJson(const std::string& path, HttpJsonCallback callback,
                                 HttpTarget target) {
  return httpPutGetJson(path, HttpParams{}, std::move(callback), target);
}

void ZVKDirector::cancelHttpRequest(void* target) {
  // Requests sent without a target have a null address, and those not sent for a component have a
  // null component. A null argument would match them all and withdraw requests that belong to
  // others.
  if (target == nullptr) return;
  auto& targets = m_oState.targets;
  // Only the records are removed; the transfers go on in the client. When such a reply arrives, it
  // finds no handle and ends in the "invalid target" log line.
  targets.erase(std::remove_if(targets.begin(), targets.end(),
                               [target](const PendingRequest& p) {
                                 return p.target.getAddress() == target || p.component == target;
                               }),
                targets.end());
}

std::size_t ZVKDirector::getPendingHttpCount() const {
  return m_oState.targets.size();
}

// Counts by the address given at the send alone, while cancelHttpRequest also matches a
// component's own address. The two can therefore differ for a component, and null counts the
// requests without a target.
std::size_t ZVKDirector::getPendingHttpCount(void* target) const {
  return static_cast<std::size_t>(
      std::count_if(m_oState.targets.begin(), m_oState.targets.end(),
                    [target](const PendingRequest& p) { return p.target.getAddress() == target; }));
}

// --- downloads ------------------------------------------------------------------------------------

namespace {

void logProgress(const engine::network::DownloadTask&, int64_t received, int64_t expected) {
  // Multiplied before the division, so the integer result keeps its value: 512 of 2048 bytes give
  // 25, where dividing first would give 0. An unknown total is logged as -1.
  const int percent = expected > 0 ? static_cast<int>(received * 100 / expected) : -1;
  engine::log("downloadData onTaskProgress %d", percent);
}

}  // namespace

bool ZVKDirector::downloadData(const std::string& url, DownloadDataCallback callback) {
  const std::string fullUrl = completeUrl(m_oState.baseUrl, url);
  engine::log("downloadData %s ", pathForLog(fullUrl).c_str());
  engine::network::DownloadHandlers handlers;
  handlers.onProgress = &logProgress;
  // Called only on success. A failed download ends in the error handler below, which logs and does
  // not tell the caller.
  handlers.onDataSuccess = [callback = std::move(callback)](const engine::network::DownloadTask&,
                                                            std::vector<unsigned char>& data) {
    engine::log("downloadData success");
    if (callback) callback(data);
  };
  handlers.onError = [](const engine::network::DownloadTask&, engine::network::DownloadError, long,
                        const std::string&) { engine::log("downloadData onTaskError"); };
  // The downloader's 0 stands for a task that was not created, so true only says that the download
  // was started.
  return m_oState.downloader->createDownloadDataTask(fullUrl, std::move(handlers)) != 0;
}

bool ZVKDirector::downloadFile(const std::string& url, DownloadFileCallback callback) {
  const std::string fullUrl = completeUrl(m_oState.baseUrl, url);
  // The name is made from the completed URL, as in getCacheFilePath; the two must stay alike, or
  // callers would look for the file in the wrong place.
  const std::string path =
      engine::FileUtils::getInstance()->getWritablePath() + cacheFileName(fullUrl);
  // A cached file is handed over at once, so the callback may run before downloadFile returns. The
  // server is not asked whether the file has changed.
  if (isCachedFile(path)) {
    engine::log("downloadfile  exits %s ", path.c_str());
    if (callback) callback(path);
    return true;
  }
  engine::log("downloadfile  save to  %s ", path.c_str());
  engine::network::DownloadHandlers handlers;
  handlers.onProgress = &logProgress;
  // The path is captured by value, since the handler runs long after this function's local is
  // gone.
  handlers.onFileSuccess = [callback = std::move(callback),
                            path](const engine::network::DownloadTask&) {
    engine::log("download file success");
    if (callback) callback(path);
  };
  handlers.onError = [](const engine::network::DownloadTask&, engine::network::DownloadError error,
                        long, const std::string& message) {
    engine::log("downloadData onTaskError %d %s", static_cast<int>(error), message.c_str());
  };
  return m_oState.downloader->createDownloadFileTask(fullUrl, path, std::move(handlers)) != 0;
}

void ZVKDirector::downloadSprite(const std::string& url, engine::Sprite* sprite) {
  if (sprite == nullptr) {
    engine::log("downloadSprite %s: the sprite is null; nothing is downloaded",
                pathForLog(url).c_str());
    return;
  }
  // Read before the download, because initWithFile gives the sprite the size of the new picture.
  const engine::Size before = sprite->getContentSize();
  const int oldWidth = static_cast<int>(before.width);
  const int oldHeight = static_cast<int>(before.height);
  // The handle lives in the handlers, which go when the download ends however it ends.
  downloadFile(
      url, [held = engine::RefPtr<engine::Sprite>(sprite), oldWidth, oldHeight](std::string path) {
        // With a cached file this runs inside the downloadSprite call, so the sprite may already
        // show its picture when that returns.
        engine::Sprite* target = held.get();
        if (!target->initWithFile(path)) {
          engine::log("downloadSprite: %s is no picture; the sprite stays as it was", path.c_str());
          return;
        }
        const engine::Size now = target->getContentSize();
        // The scale makes the new picture fill the old content size: a sprite 100 wide that
        // receives a picture 400 wide gets 0.25. A zero width on either side would give a useless
        // scale or a division by zero, so the sprite's current scale stays. Width and height are
        // fitted separately, so the proportions may change.
        const float scaleX =
            oldWidth > 0 && now.width > 0.f ? oldWidth / now.width : target->getScaleX();
        const float scaleY =
            oldHeight > 0 && now.height > 0.f ? oldHeight / now.height : target->getScaleY();
        target->setScale(scaleX, scaleY);
      });
}

std::string ZVKDirector::getCacheFilePath(const std::string& url) const {
  // Gives the path whether or not the file has been downloaded yet.
  return engine::FileUtils::getInstance()->getWritablePath() +
         cacheFileName(completeUrl(m_oState.baseUrl, url));
}

std::size_t ZVKDirector::getPendingDownloadCount() const {
  return m_oState.downloader->getPendingCount();
}

// --- WebSocket ------------------------------------------------------------------------------------

void ZVKDirector::setSocketBaseUrl(const std::string& url) {
  m_oState.socketBaseUrl = url;
}

const std::string& ZVKDirector::getSocketBaseUrl() const {
  return m_oState.socketBaseUrl;
}

WebSocket* ZVKDirector::initWebsocket(const std::string& url, WebSocketStateCallback stateCallback,
                                      WebSocketMessageCallback messageCallback) {
  // Owned locally until init succeeds, so a refused address destroys the client on return and
  // leaves no record.
  auto client = std::make_unique<WebSocket>();
  if (!client->init(*this, completeUrl(m_oState.socketBaseUrl, url))) {
    engine::log("init websocket error");
    return nullptr;
  }
  WebSocket* ws = client.get();
  // The director owns the client through this record, and events find their callbacks here. The
  // record stays after a close or an error, so the returned pointer is good until the state is
  // cleared.
  SocketRecord& record = m_oState.sockets[ws];
  record.client = std::move(client);
  record.stateCallback = std::move(stateCallback);
  record.messageCallback = std::move(messageCallback);
  return ws;
}

int ZVKDirector::getWebsocketState(WebSocket* client) const {
  // The pointer is only used as a key and never followed, so asking about a client from before a
  // reset is allowed and gives -1.
  auto it = m_oState.sockets.find(client);
  return it == m_oState.sockets.end() ? -1 : it->second.state;
}

void ZVKDirector::setSocketState(WebSocket* ws, int state, bool record) {
  auto it = m_oState.sockets.find(ws);
  if (it == m_oState.sockets.end()) return;
  // Stored before the callback, so a callback that asks getWebsocketState sees the new value.
  // Message errors pass false: they are reported, but the connection keeps its recorded state.
  if (record) it->second.state = state;
  // A copy: the callback may open sockets (growing the map) or reset the director.
  WebSocketStateCallback callback = it->second.stateCallback;
  if (callback) callback(state, ws);
}

void ZVKDirector::onOpen(WebSocket* ws) {
  setSocketState(ws, kWebSocketOpen, true);
}

void ZVKDirector::onClose(WebSocket* ws) {
  setSocketState(ws, kWebSocketClosed, true);
}

// The engine's error code is not passed on; the callback learns only that the client is in the
// error state.
void ZVKDirector::onError(WebSocket* ws, WebSocket::ErrorCode) {
  setSocketState(ws, kWebSocketError, true);
}

void ZVKDirector::onMessage(WebSocket* ws, const WebSocket::Data& data) {
  auto it = m_oState.sockets.find(ws);
  // Without a message callback the data is not parsed at all, so no parse errors are reported to
  // the state callback either.
  if (it == m_oState.sockets.end() || !it->second.messageCallback) return;
  // A message may carry anything; only its size is logged.
  engine::log("websocket message: %zu bytes", data.length);
  // As with HTTP replies, the pool comes before the document that allocates from it, and both end
  // with this call.
  rapidjson::MemoryPoolAllocator<> pool(kJsonChunkBytes);
  rapidjson::Document document(&pool);
  const rapidjson::ParseErrorCode error = parseJson(document, data.bytes, data.length);
  if (error != rapidjson::kParseErrorNone) {
    engine::log("json parse error %d", static_cast<int>(error));
    setSocketState(ws, kWebSocketParseError, false);
    return;
  }
  // Stricter than the JSON replies over HTTP: an array is turned down here too, so the message
  // callback can count on an object.
  if (!document.IsObject()) {
    engine::log("invalid json object");
    setSocketState(ws, kWebSocketNotObject, false);
    return;
  }
  // Copied because the callback may reset the director, which destroys the record, and with it the
  // stored function, while it is still running.
  WebSocketMessageCallback callback = it->second.messageCallback;
  callback(document);
}

}  // namespace zvk
