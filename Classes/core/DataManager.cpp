// The client state: records, lookups, fills from server messages and the stored settings.
#include "core/DataManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "MasterMessage.pb.h"
#include "core/AccountMask.h"
#include "core/NetworkManager.h"
#include "core/VisibleRect.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/storage/UserDefault.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "platform/secrets/SecretStore.h"
#include "zvk/StringUtil.h"

namespace {

// Guards the instance pointer only: a host thread may reach the accessor while the engine thread
// creates or purges the store.
std::mutex g_mInstanceMutex;
// Null before the first access and again after a purge; the next access then builds a fresh store.
DataManager* g_pInstance = nullptr;

// The highest room id that is still a game kind rather than a room id.
constexpr int kMaxRoomKind = 10;
// Room ids of game kind n lie in [n x 100, n x 100 + 99].
constexpr long long kRoomsPerKind = 100;
constexpr float kShakeSeconds = 0.5f;
// The lobby margin is this fraction of the visible width.
constexpr float kTableInnerNumerator = 31.f;
constexpr float kTableInnerDenominator = 1024.f;
// Statuses below this are listed in the inbox.
constexpr int kListedStatusBelow = 2;

// The fourth value is the price in hundredths of the yuan shown in the third, so ¥1.5 is 150; the
// fifth is the coins granted. The constructor files the packs under their position, 1 to 9, not
// under the ids 101 to 109, so the order of the rows matters.
const SGoodinfo kGoods[DataManager::kGoodCount] = {
    {101, "1万金", "¥1.5", 150, 10000},
    {102, "5万金", "¥6", 600, 50000},
    {103, "8.8万金", "¥10", 1000, 88000},
    {104, "15万金", "¥16", 1600, 150000},
    // Packs 5 to 7 grant more than their names say; the shop has always sold them so.
    {105, "20万金", "¥23", 2300, 290000},
    {106, "30万金", "¥32", 3200, 390000},
    {107, "50万金", "¥56", 5600, 590000},
    {108, "88万金", "¥88", 8800, 880000},
    {109, "100万金", "¥98", 9800, 1000000},
};

const char* const kPhrases[] = {
    "不要吵了不要吵了，专心玩游戏吧",
    "不要走，决战到天亮",
    "大家好，很高兴见到各位",
    "各位不好意思，我要离开一会儿",
    "和你合作真是太愉快了",
    "快点啊，等到花儿都谢了",
    "你的牌打的也太好了",
    "你们MM还是GG",
    "交个朋友吧，能告诉我你的联系方法吗",
    "下次再玩吧，我要走了",
    "再见了，我会想念大家的",
    "怎么又断网，网络怎么这么差",
};

// A stored volume is kept as it is (the audio players bound it); only a value that is not a
// number at all reads as the default.
float readVolumn(const char* key) {
  const float stored =
      engine::UserDefault::getInstance()->getFloatForKey(key, DataManager::kDefaultVolumn);
  if (std::isnan(stored)) {
    engine::log("stored %s is not a number; using %.1f", key, DataManager::kDefaultVolumn);
    return DataManager::kDefaultVolumn;
  }
  return stored;
}

// Returns the value to keep: the new one, or the previous one when the new one is not a number.
// The range is not checked here.
float acceptedVolumn(float volumn, float previous) {
  if (std::isnan(volumn)) {
    engine::log("volume refused: not a number");
    return previous;
  }
  return volumn;
}

// Credentials live in the protected store. An older install may have left one in the plain
// store: it is moved over once the protected store holds it, and the plain copy deleted.
void movePlainCredential(const char* key) {
  engine::UserDefault* plain = engine::UserDefault::getInstance();
  if (!plain->hasKey(key)) return;
  platform::SecretStore* secrets = platform::SecretStore::getInstance();
  // A value already in the protected store wins, and the plain one is then deleted without being
  // read. If the write fails, the plain copy stays, so the credential is not lost and the next
  // read tries the move again.
  const bool held =
      secrets->hasKey(key) || secrets->setStringForKey(key, plain->getStringForKey(key));
  if (!held) {
    engine::log("could not move the stored %s into the protected store", key);
    return;
  }
  plain->deleteValueForKey(key);
  engine::log("moved the stored %s into the protected store", key);
}

// The result comes from the protected store alone; the plain store serves just as the source of
// the move.
std::string readCredential(const char* key) {
  movePlainCredential(key);
  return platform::SecretStore::getInstance()->getStringForKey(key, "");
}

bool writeCredential(const char* key, const std::string& value) {
  platform::SecretStore* secrets = platform::SecretStore::getInstance();
  // An empty value deletes the key instead of storing an empty text. When the protected store
  // fails, the function returns before it touches the plain copy.
  const bool kept =
      value.empty() ? secrets->deleteValueForKey(key) : secrets->setStringForKey(key, value);
  if (!kept) {
    engine::log("could not keep the %s credential", key);
    return false;
  }
  // A plain copy from an older install must not outlive the new value.
  engine::UserDefault* plain = engine::UserDefault::getInstance();
  if (plain->hasKey(key)) plain->deleteValueForKey(key);
  return true;
}

// Room types without a case of their own count as normal rooms.
int roomKind(protocol::MRoomType type) {
  switch (type) {
    case protocol::AREA_LAIZI:
      return kRoomLaizi;
    case protocol::AREA_TWO:
      return kRoomTwo;
    default:
      return kRoomNormal;
  }
}

// Lowers the image decoder's pixel limit for one decode, restoring it afterwards.
class ScopedPixelLimit {
 public:
  // The previous limit is read in the initialiser, before the body changes it. Taking the smaller
  // of the two means this can tighten the limit but not raise it. The setting belongs to the Image
  // class as a whole, so the scope should cover the one decode and no more.
  explicit ScopedPixelLimit(std::size_t limit) : m_iPrevious(engine::Image::getMaxPixelCount()) {
    engine::Image::setMaxPixelCount(std::min(limit, m_iPrevious));
  }
  ~ScopedPixelLimit() { engine::Image::setMaxPixelCount(m_iPrevious); }
  ScopedPixelLimit(const ScopedPixelLimit&) = delete;
  ScopedPixelLimit& operator=(const ScopedPixelLimit&) = delete;

 private:
  std::size_t m_iPrevious;
};

// Copies, in arrival order, the messages whose status is below 2 and which also satisfy `keep`; a
// message with status 2 is left out whatever `keep` says.
template <typename Keep>
std::vector<SMessage> listedMessages(const std::vector<SMessage>& messages, Keep keep) {
  std::vector<SMessage> listed;
  for (const SMessage& message : messages) {
    if (message.status < kListedStatusBelow && keep(message)) listed.push_back(message);
  }
  return listed;
}

}  // namespace

// --- life ---------------------------------------------------------------------------------------

DataManager::DataManager() {
  m_fMusicVolumn = readVolumn(kKeyMusicVolumn);
  m_fEffectVolumn = readVolumn(kKeyEffectVolumn);
  // Keys start at 1 while the array starts at 0: key 1 holds pack 101 and key 9 holds pack 109.
  for (int key = 1; key <= kGoodCount; ++key) m_mGoodinfos.emplace(key, kGoods[key - 1]);
  m_vPhrases.assign(std::begin(kPhrases), std::end(kPhrases));
}

DataManager::~DataManager() {
  release();
}

DataManager* DataManager::sharedDataManager() {
  // The lock covers both the test and the construction, so two threads cannot each create a store.
  // The constructor runs with the mutex held and therefore must not call this accessor, which
  // would lock it a second time.
  std::lock_guard<std::mutex> lock(g_mInstanceMutex);
  if (g_pInstance == nullptr) {
    engine::log("Data Manager Init");
    g_pInstance = new DataManager();
  }
  return g_pInstance;
}

void DataManager::purgeDataManager() {
  DataManager* instance = nullptr;
  {
    // The pointer is detached under the lock and deleted outside it, so the destructor does not
    // run with the mutex held. Pointers that callers obtained earlier are dangling after the
    // delete.
    std::lock_guard<std::mutex> lock(g_mInstanceMutex);
    instance = g_pInstance;
    g_pInstance = nullptr;
  }
  engine::log("Data Manager Destroy");
  delete instance;  // drops the avatar reference
}

void DataManager::release() {
  setAvatarTexture(nullptr);
}

// --- filling ------------------------------------------------------------------------------------

void DataManager::onPlayerinfo(const protocol::MLoginResult_MUserInfo& info) {
  // Fills the record field by field. The username is not among the fields copied here and keeps
  // its value, which matters to the account kind tests below.
  SPlayerinfo& p = m_oPlayerinfo;
  p.nickname = info.nickname();
  p.score = info.score();
  p.sex = info.sex();
  p.days = info.days();
  p.gain = info.gain();
  p.day1 = info.day1();
  p.day2 = info.day2();
  p.day3 = info.day3();
  p.day4 = info.day4();
  p.day5 = info.day5();
  p.day6 = info.day6();
  p.day7 = info.day7();
  p.userid = info.userid();
  p.wincount = info.wincount();
  p.runcount = info.runcount();
  p.totalcount = info.totalcount();
  // A message without an avatar resets to the default picture, so the previous player's picture
  // does not linger.
  if (info.has_avatar()) {
    generateAvatar(info.avatar());
  } else {
    generateAvatar();
  }
}

void DataManager::onProductinfo(const protocol::MProductResult& result) {
  m_oProductinfo.showwithdraw = result.showwithdraw();
  m_oProductinfo.withdrawtitle = result.withdrawtitle();
  m_oProductinfo.withdrawcontent = result.withdrawcontent();
  m_oProductinfo.showcharge = result.showcharge();
  m_oProductinfo.chargecontent = result.chargecontent();
  engine::log("onProductinfo showcharge%d showwithdraw%d withdrawcontent %s",
              m_oProductinfo.showcharge ? 1 : 0, m_oProductinfo.showwithdraw ? 1 : 0,
              m_oProductinfo.withdrawtitle.c_str());
}

void DataManager::onRoominfo(const protocol::MRoomListResult& result) {
  engine::log("onRoominfo");
  // The new list replaces the old one completely. Room pointers handed out earlier by the lookups
  // are invalid from here on.
  m_mRoominfos.clear();
  for (const protocol::MRoomListResult_MRoomInfo& in : result.roomlist()) {
    SRoominfo room;
    room.roomid = in.roomid();
    room.minscore = in.minscore();
    room.maxscore = in.maxscore();
    room.nowusers = in.nowusers();
    room.bet = in.bet();
    room.fengding = in.fengding();
    room.fenshu = in.fenshu();
    room.type = roomKind(in.roomtype());
    room.maxperscore = in.maxperscore();
    room.roomname = in.roomname();
    room.roomip = in.roomip();
    room.roomport = in.roomport();
    room.ticket = in.ticket();
    // The key is a plain integer, which moving the record leaves unchanged, so naming both in one
    // call is fine.
    m_mRoominfos.emplace(room.roomid, std::move(room));  // a repeated id keeps its first entry
  }
}

void DataManager::onRoomUpdate(const protocol::MRoomUpdateResult& result) {
  engine::log("onRoomUpdate");
  for (const protocol::MRoomUpdateResult_MRoomUpdateInfo& in : result.roomupdatelist()) {
    auto found = m_mRoominfos.find(in.roomid());
    // An update changes the address, port and user count of rooms already listed; an unknown id is
    // skipped, not added.
    if (found == m_mRoominfos.end()) continue;
    found->second.roomip = in.roomip();
    found->second.roomport = in.roomport();
    found->second.nowusers = in.nowusers();
  }
}

void DataManager::onCharge(const protocol::MChargeResult& result) {
  // The server's figure replaces the score; it is not added to it.
  m_oPlayerinfo.score = result.score();
}

void DataManager::addNotice(std::string content, std::string source, int type) {
  m_vNotices.push_back(SNotice{std::move(content), std::move(source), type});
}

void DataManager::addMessage(int64_t id, int status, std::string title, std::string content,
                             int type, int64_t senderId, std::string senderName,
                             int64_t senderScore, std::string args, std::string sendtime) {
  // Tracks the highest id seen, whatever the order of arrival: ids 5, 9, 7 leave 9. The message
  // itself is appended even if its id is already in the list.
  m_lMaxMessageId = std::max(m_lMaxMessageId, id);
  SMessage message;
  message.id = id;
  message.type = type;
  message.status = status;
  message.title = std::move(title);
  message.content = std::move(content);
  message.args = std::move(args);
  message.senderName = std::move(senderName);
  message.sendtime = std::move(sendtime);
  message.senderId = senderId;
  message.senderScore = senderScore;
  m_vMessages.push_back(std::move(message));
}

void DataManager::addTradeRoom(int64_t id, std::string name, int amount) {
  // The braces follow the order of the struct's fields, which differs from the order of the
  // parameters.
  m_vTradeRooms.push_back(STradeRoom{std::move(name), amount, id});
}

// Turns encoded image bytes into the avatar texture. Empty, oversized or undecodable data and a
// failed texture all end in the default picture, so the old avatar is not kept after a failure.
void DataManager::generateAvatar(const std::string& bytes) {
  if (bytes.empty()) {
    generateAvatar();
    return;
  }
  if (bytes.size() > kMaxAvatarBytes) {
    engine::log("avatar refused: %zu bytes is over the limit of %zu", bytes.size(),
                kMaxAvatarBytes);
    generateAvatar();
    return;
  }
  // Adopting takes over the reference that `new` created, without retaining once more; the image
  // is freed when the pointer is reset.
  auto image = engine::RefPtr<engine::Image>::adopt(new engine::Image());
  bool decoded = false;
  {
    // The inner block ends the lowered limit right after the decode, so the default picture loaded
    // on failure is not bound by it.
    const ScopedPixelLimit limit(kMaxAvatarPixels);
    decoded =
        image->initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  engine::RefPtr<engine::Texture2D> texture;
  if (decoded) {
    texture = engine::RefPtr<engine::Texture2D>::adopt(new engine::Texture2D());
    // Resetting here lets one null test below handle both a failed decode and a failed texture.
    if (!texture->initWithImage(image)) texture.reset();
  }
  // The decoded pixels have served their purpose once the texture is made, so they are freed
  // before a fallback picture may be loaded.
  image.reset();
  if (texture == nullptr) {
    generateAvatar();
    return;
  }
  m_pAvatarTexture = std::move(texture);
}

void DataManager::generateAvatar() {
  setAvatarTexture(engine::TextureCache::getInstance()->addImage(kDefaultAvatar));
}

// Retains the new texture before it releases the old one, so the same texture may come back.
void DataManager::setAvatarTexture(engine::Texture2D* texture) {
  m_pAvatarTexture = texture;
}

// --- reading ------------------------------------------------------------------------------------

const SGoodinfo* DataManager::getGoodinfoById(int key) const {
  // The key is the pack's position from 1 to 9, not its id such as 101; other keys give null. The
  // map is filled in the constructor, so the pointer stays good as long as the store exists.
  auto found = m_mGoodinfos.find(key);
  return found == m_mGoodinfos.end() ? nullptr : &found->second;
}

// Sends the request and returns at once. The rooms arrive later through onRoominfo, so the caller
// still works with the list as it is now.
void DataManager::requestRoomList() const {
  auto* envelope = new protocol::MMessageWrapper();
  envelope->set_messagetype(protocol::MMessageWrapper_MMessageType_MRoomList);
  envelope->mutable_roomlist()->set_userid(m_oPlayerinfo.userid);
  NetworkManager::sharedNetworkManager()->sendMaster(envelope);
}

const SRoominfo* DataManager::lowestRoom() {
  // The result is not null even without rooms: the caller then gets a blank record, reset on each
  // such call.
  if (m_mRoominfos.empty()) {
    m_oEmptyRoom = SRoominfo();  // a caller may have written to the record it was handed
    return &m_oEmptyRoom;
  }
  return &m_mRoominfos.begin()->second;
}

const SRoominfo* DataManager::findRoomOrLowest(int id) {
  auto found = m_mRoominfos.find(id);
  return found != m_mRoominfos.end() ? &found->second : lowestRoom();
}

const SRoominfo* DataManager::getRoominfoById(int id) {
  // With an empty list this asks the server for rooms but does not wait, so the present call
  // returns the blank record.
  if (m_mRoominfos.empty()) requestRoomList();
  return findRoomOrLowest(id);
}

const SRoominfo* DataManager::getRoominfoByType(int number) {
  // Numbers above 10 are taken as exact room ids; 10 and below name a game kind.
  if (number > kMaxRoomKind) return findRoomOrLowest(number);

  // Kind 2 covers ids 200 to 299. The arithmetic is done in long long, so no int value of `number`
  // can overflow it.
  const long long first = kRoomsPerKind * number;
  const long long last = first + kRoomsPerKind - 1;
  std::vector<const SRoominfo*> open;
  for (const auto& [id, room] : m_mRoominfos) {
    // A room whose id equals the kind number itself also counts, for example id 2 for kind 2.
    // Rooms without a positive port are passed over.
    const bool ofKind = (id >= first && id <= last) || id == number;
    if (!ofKind || room.roomport <= 0) continue;
    engine::log("valid room id %d", id);
    // These pointers refer into the map and hold because nothing changes it before the function
    // returns.
    open.push_back(&room);
  }
  engine::log("room size %d", static_cast<int>(open.size()));
  // No open room of this kind was found, even if the list has others. A fresh list is requested,
  // and the fallback room may belong to another kind or have no port.
  if (open.empty()) {
    requestRoomList();
    return lowestRoom();
  }
  // Picks one open room at random: with three rooms, a draw of 7 gives index 1. lrand48 is not
  // negative, so the cast keeps its value, and the return above rules out a division by zero.
  return open[static_cast<std::size_t>(lrand48()) % open.size()];
}

std::vector<SNotice> DataManager::getNotices(int type) const {
  std::vector<SNotice> notices;
  for (const SNotice& notice : m_vNotices) {
    if (notice.type == type) notices.push_back(notice);
  }
  return notices;
}

std::vector<SMessage> DataManager::getMessages() const {
  // The predicate accepts everything, which leaves the status as the sole filter.
  return listedMessages(m_vMessages, [](const SMessage&) { return true; });
}

std::vector<SMessage> DataManager::getTypeMessages(int type) const {
  return listedMessages(m_vMessages,
                        [type](const SMessage& message) { return message.type == type; });
}

std::string DataManager::getDisplayName() const {
  const std::string& nickname = m_oPlayerinfo.nickname;
  const std::size_t at = nickname.find("_baidu");
  // "abc_baidu12" becomes "abc". A nickname that begins with the marker is kept whole, as cutting
  // it would leave an empty name.
  return at != std::string::npos && at > 0 ? nickname.substr(0, at) : nickname;
}

bool DataManager::startWith(const std::string& text, const std::string& prefix) {
  // An empty prefix counts as no match, so a missing name or prefix does not make an account look
  // like some kind.
  if (text.empty() || prefix.empty()) return false;
  // The text may be an account name that is also a credential, so it is compared with the stored
  // password and masked for the log. Each test therefore reads the credential store.
  engine::log("startWith %s %s", AccountMask::mask(text, getStoredPassword()).c_str(),
              prefix.c_str());
  return zvk::StringUtil::startWidth(text, prefix);
}

bool DataManager::isGuestUser() const {
  return startWith(m_oPlayerinfo.username, "来宾") || startWith(m_oPlayerinfo.username, "访客");
}

bool DataManager::isWeixinUser() const {
  // Shorter than AccountMask::kWeixinPrefix, so it accepts names that carry no credential after
  // the full prefix too.
  return startWith(m_oPlayerinfo.username, "微信");
}

bool DataManager::isMobileUser() const {
  return startWith(m_oPlayerinfo.username, "手机");
}

float DataManager::getTableInner() {
  // A visible width of 2048 gives a margin of 62.
  return VisibleRect::getVisibleSize().width * kTableInnerNumerator / kTableInnerDenominator;
}

// --- settings -----------------------------------------------------------------------------------

void DataManager::setMusicVolumn(float volumn) {
  // For a refused value the previous volume is written again, which keeps the field and the store
  // in step.
  m_fMusicVolumn = acceptedVolumn(volumn, m_fMusicVolumn);
  engine::UserDefault::getInstance()->setFloatForKey(kKeyMusicVolumn, m_fMusicVolumn);
}

void DataManager::setEffectVolumn(float volumn) {
  m_fEffectVolumn = acceptedVolumn(volumn, m_fEffectVolumn);
  engine::UserDefault::getInstance()->setFloatForKey(kKeyEffectVolumn, m_fEffectVolumn);
}

bool DataManager::getShake() const {
  // Shaking counts as on until the player has stored a choice.
  return engine::UserDefault::getInstance()->getBoolForKey(kKeyShake, true);
}

void DataManager::setShake(bool shake) {
  engine::UserDefault::getInstance()->setBoolForKey(kKeyShake, shake);
}

void DataManager::doShake() const {
  if (getShake()) engine::Device::vibrate(kShakeSeconds);
}

std::string DataManager::getStoredUsername() {
  engine::UserDefault* plain = engine::UserDefault::getInstance();
  platform::SecretStore* secrets = platform::SecretStore::getInstance();
  // The plain store is asked first; the protected one answers only when the plain store has no
  // such key. Any writer must therefore remove a plain name that is out of date.
  if (!plain->hasKey(kKeyUsername)) return secrets->getStringForKey(kKeyUsername, "");
  const std::string username = plain->getStringForKey(kKeyUsername, "");
  // An older install kept every account name in the plain store, credentials included.
  if (AccountMask::isCredential(username, getStoredPassword()) &&
      secrets->setStringForKey(kKeyUsername, username)) {
    // The plain copy goes only after the protected store has accepted the name. If that fails, the
    // name is still returned and the move is tried at the next read.
    plain->deleteValueForKey(kKeyUsername);
    plain->flush();
    engine::log("moved the stored username into the protected store");
  }
  return username;
}

std::string DataManager::getStoredPassword() {
  return readCredential(kKeyPassword);
}

bool DataManager::setStoredAccount(const std::string& username, const std::string& password) {
  engine::UserDefault* plain = engine::UserDefault::getInstance();
  platform::SecretStore* secrets = platform::SecretStore::getInstance();
  // A failed password write does not stop the username from being stored; the result is false if
  // any step failed.
  bool kept = writeCredential(kKeyPassword, password);
  // The name "g1" with password "g1" goes to the protected store, while "bob" with password "x1"
  // goes to the plain one.
  if (AccountMask::isCredential(username, password)) {
    if (secrets->setStringForKey(kKeyUsername, username)) {
      // Without this deletion getStoredUsername would go on returning the old plain name, since it
      // looks there first.
      plain->deleteValueForKey(kKeyUsername);
    } else {
      engine::log("could not keep the username credential");
      kept = false;
    }
  } else {
    plain->setStringForKey(kKeyUsername, username);
    // The previous account's name may have been a credential, so its protected copy is removed; a
    // failed removal counts as not kept.
    if (secrets->hasKey(kKeyUsername) && !secrets->deleteValueForKey(kKeyUsername)) kept = false;
  }
  return kept;
}

void DataManager::setStoredLoginType(int type) {
  engine::UserDefault::getInstance()->setIntegerForKey(kKeyLoginType, type);
}

std::string DataManager::getStoredMobile() {
  return engine::UserDefault::getInstance()->getStringForKey(kKeyMobile, "");
}

void DataManager::setStoredMobile(const std::string& mobile) {
  engine::UserDefault::getInstance()->setStringForKey(kKeyMobile, mobile);
}

void DataManager::clearStoredAccount() {
  // An empty name is not a credential, so it is written to the plain store as an empty text, while
  // the empty password deletes its key.
  setStoredAccount("", "");
  setStoredMobile("");
  setInputUsername("");
  setInputPassword("");
  // Flushed once at the end, after all the values have been cleared.
  engine::UserDefault::getInstance()->flush();
}

std::string DataManager::getInputUsername() {
  return engine::UserDefault::getInstance()->getStringForKey(kKeyInputUsername, "");
}

void DataManager::setInputUsername(const std::string& username) {
  engine::UserDefault::getInstance()->setStringForKey(kKeyInputUsername, username);
}

std::string DataManager::getInputPassword() {
  // Follows the same path as the account password, including the move out of the plain store,
  // under a key of its own.
  return readCredential(kKeyInputPassword);
}

bool DataManager::setInputPassword(const std::string& password) {
  return writeCredential(kKeyInputPassword, password);
}
