// The one shared store of what the client knows between screens and between the lobby and the
// table: the own player, product settings, avatar picture, rooms, coin packs, notices, inbox,
// trade rooms, quick-chat phrases, and the app core's persistent settings.
//
// Threads: the store itself is used on the engine thread only and has no lock. Only the
// accessor and the purge are guarded, so a host thread that reaches the accessor while the
// engine thread creates or purges the store never sees a half-built or freed instance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/DataRecords.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Texture2D;
}

namespace protocol {
class MLoginResult_MUserInfo;
class MProductResult;
class MRoomListResult;
class MRoomUpdateResult;
class MChargeResult;
}  // namespace protocol

class DataManager {
 public:
  /// Keys of the persistent settings. "password" and "input_password" are credentials: they are
  /// kept in the protected store (platform::SecretStore), never in the engine's key-value store,
  /// and never logged. "username" is a plain setting unless the account name is a credential
  /// itself (AccountMask::isCredential), which then goes to the protected store under that key.
  static constexpr const char* kKeyUsername = "username";
  static constexpr const char* kKeyPassword = "password";
  static constexpr const char* kKeyLoginType = "logintype";
  static constexpr const char* kKeyMobile = "mobile";
  static constexpr const char* kKeyInputUsername = "input_username";
  static constexpr const char* kKeyInputPassword = "input_password";
  static constexpr const char* kKeyMusicVolumn = "musicvolumn";
  static constexpr const char* kKeyEffectVolumn = "effectvolumn";
  static constexpr const char* kKeyShake = "shake";
  static constexpr float kDefaultVolumn = 0.5f;

  /// Received avatar pictures larger than this many bytes, or with more pixels than
  /// kMaxAvatarPixels, are refused before they are decoded.
  static constexpr std::size_t kMaxAvatarBytes = 2u * 1024u * 1024u;
  static constexpr std::size_t kMaxAvatarPixels = 1024u * 1024u;
  /// The picture used when the player has none, or theirs does not decode.
  static constexpr const char* kDefaultAvatar = "avatar.png";
  /// Number of coin packs, stored under keys 1..kGoodCount.
  static constexpr int kGoodCount = 9;

  // --- life -------------------------------------------------------------------------------------
  /// The one store, created on first use (logs "Data Manager Init"): reads the two volumes
  /// (default 0.5), fills the coin packs and the phrases, everything else empty or zero.
  /// Any thread may call it; only the engine thread may use the store.
  static DataManager* sharedDataManager();
  /// Logs "Data Manager Destroy", drops the avatar reference and frees the store; the next
  /// access builds a fresh one. Engine thread.
  static void purgeDataManager();
  /// Drops the avatar reference.
  void release();

  // --- filling from server messages -------------------------------------------------------------
  /// Copies nickname, coins, sex, daily-gift fields, user id and the three counts into the own
  /// player, then the avatar from the message's picture (or the default picture without one).
  void onPlayerinfo(const protocol::MLoginResult_MUserInfo& info);
  /// Copies the five product settings; logs "onProductinfo showcharge%d showwithdraw%d
  /// withdrawcontent %s" (with the title text).
  void onProductinfo(const protocol::MProductResult& result);
  /// Logs "onRoominfo" and replaces the room table with the list (a repeated id keeps its first
  /// entry). Pointers from earlier room lookups become invalid.
  void onRoominfo(const protocol::MRoomListResult& result);
  /// Logs "onRoomUpdate"; updates address, port and player count of known rooms, skips others.
  void onRoomUpdate(const protocol::MRoomUpdateResult& result);
  /// The own coins become the charge result's coins.
  void onCharge(const protocol::MChargeResult& result);

  /// Append one record. addMessage first raises the highest message id seen to `id`.
  void addNotice(std::string content, std::string source, int type);
  void addMessage(int64_t id, int status, std::string title, std::string content, int type,
                  int64_t senderId, std::string senderName, int64_t senderScore, std::string args,
                  std::string sendtime);
  void addTradeRoom(int64_t id, std::string name, int amount);
  /// Empty a list before a replacing answer fills it again.
  void clearNotices() { m_vNotices.clear(); }
  void clearMessages() { m_vMessages.clear(); }
  void clearTradeRooms() { m_vTradeRooms.clear(); }

  /// Decodes `bytes` (PNG, JPEG or GIF) as the new avatar. Empty bytes, bytes over
  /// kMaxAvatarBytes, a picture over kMaxAvatarPixels or bytes that do not decode fall back to
  /// generateAvatar(); the oversized ones with a log line.
  void generateAvatar(const std::string& bytes);
  /// The avatar becomes the engine's cached default picture (null when that file is missing).
  void generateAvatar();

  // --- reading ----------------------------------------------------------------------------------
  /// The stored records themselves. The player record is written directly by many screens.
  [[nodiscard]] SPlayerinfo* getPlayerinfo() { return &m_oPlayerinfo; }
  [[nodiscard]] const SProductinfo* getProductinfo() const { return &m_oProductinfo; }
  [[nodiscard]] const std::map<int, SGoodinfo>* getGoodinfos() const { return &m_mGoodinfos; }
  /// The avatar texture; the store holds one reference, valid until the next avatar change.
  [[nodiscard]] engine::Texture2D* getAvatarTexture() const { return m_pAvatarTexture.get(); }
  [[nodiscard]] const std::vector<SMessage>& getAllMessages() const { return m_vMessages; }
  /// The pack under key 1..9, or null for any other key.
  [[nodiscard]] const SGoodinfo* getGoodinfoById(int key) const;

  /// The room with that id; else the room with the smallest id; with no room known, the empty
  /// record, after asking the lobby for the room list. Never null; valid until the next room
  /// list.
  [[nodiscard]] const SRoominfo* getRoominfoById(int id);
  /// A number above 10 is a room id (as getRoominfoById, without the request). Otherwise a game
  /// kind: a random open room (port above 0) among ids 100 x number .. 100 x number + 99 or the
  /// number itself; with none open, the room list is asked for and the lowest room answered.
  /// Logs "valid room id %d" per candidate and "room size %d". Never null.
  [[nodiscard]] const SRoominfo* getRoominfoByType(int number);
  /// The number of rooms known.
  [[nodiscard]] std::size_t getRoomCount() const { return m_mRoominfos.size(); }

  /// Copies, in stored order.
  [[nodiscard]] std::vector<SNotice> getNotices(int type) const;
  /// Messages whose status is below 2.
  [[nodiscard]] std::vector<SMessage> getMessages() const;
  /// Messages whose status is below 2 and whose type is `type`.
  [[nodiscard]] std::vector<SMessage> getTypeMessages(int type) const;
  [[nodiscard]] std::vector<STradeRoom> getTradeRooms() const { return m_vTradeRooms; }
  [[nodiscard]] const std::vector<std::string>& getPhrases() const { return m_vPhrases; }

  /// The nickname cut before its first "_baidu" when that occurs after the first character.
  [[nodiscard]] std::string getDisplayName() const;
  /// Account kinds by the account name's prefix: "来宾" or "访客", "微信", "手机".
  [[nodiscard]] bool isGuestUser() const;
  [[nodiscard]] bool isWeixinUser() const;
  [[nodiscard]] bool isMobileUser() const;
  /// False when `text` or `prefix` is empty; otherwise logs "startWith %s %s" (the text masked
  /// when it is a credential, against the stored one) and tests.
  static bool startWith(const std::string& text, const std::string& prefix);
  /// The margin lobby panels keep: visible width x 31 / 1024.
  [[nodiscard]] static float getTableInner();

  // --- answers kept for the screens -------------------------------------------------------------
  [[nodiscard]] const std::string& getSmsMessage() const { return m_sSmsMessage; }
  void setSmsMessage(std::string code) { m_sSmsMessage = std::move(code); }
  [[nodiscard]] int64_t getTradeRoomId() const { return m_lTradeRoomId; }
  void setTradeRoomId(int64_t id) { m_lTradeRoomId = id; }
  [[nodiscard]] int64_t getMaxMessageId() const { return m_lMaxMessageId; }
  [[nodiscard]] int getNewMessages() const { return m_iNewMessages; }
  void setNewMessages(int count) { m_iNewMessages = count; }

  // --- settings ---------------------------------------------------------------------------------
  /// Volumes (0..1 meant), read at construction or last set, kept and stored as given: the
  /// audio players bring a value into 0..1 where it reaches them. Only a value that is not a
  /// number is refused (set: logged and ignored; stored: read as the default).
  [[nodiscard]] float getMusicVolumn() const { return m_fMusicVolumn; }
  [[nodiscard]] float getEffectVolumn() const { return m_fEffectVolumn; }
  void setMusicVolumn(float volumn);
  void setEffectVolumn(float volumn);
  /// Vibration setting, read from the store on every call; true when absent.
  [[nodiscard]] bool getShake() const;
  void setShake(bool shake);
  /// Vibrates the device for 0.5 s when the vibration setting is on.
  void doShake() const;

  /// The stored account ("username": plain, or protected when it is a credential) and
  /// credential ("password", protected). A plain "username" that is a credential, left by an
  /// older install, moves to the protected store when it is read.
  [[nodiscard]] static std::string getStoredUsername();
  [[nodiscard]] static std::string getStoredPassword();
  /// Stores both, the name in the protected store when it is a credential; false with a log
  /// line (naming no value) when a secret could not be kept.
  static bool setStoredAccount(const std::string& username, const std::string& password);
  /// "logintype"; login success stores 1.
  static void setStoredLoginType(int type);
  [[nodiscard]] static std::string getStoredMobile();
  static void setStoredMobile(const std::string& mobile);
  /// Logout: account, credential and phone number become empty, and so do what the login
  /// forms remembered ("input_username", "input_password"); the plain store is flushed.
  static void clearStoredAccount();
  /// What the login forms remember: the typed name ("input_username", plain) and credential
  /// ("input_password", protected).
  [[nodiscard]] static std::string getInputUsername();
  static void setInputUsername(const std::string& username);
  [[nodiscard]] static std::string getInputPassword();
  static bool setInputPassword(const std::string& password);

  DataManager(const DataManager&) = delete;
  DataManager& operator=(const DataManager&) = delete;

 private:
  DataManager();
  ~DataManager();

  void setAvatarTexture(engine::Texture2D* texture);
  // The room with the smallest id, else the (reset) empty record.
  const SRoominfo* lowestRoom();
  // The stored room with that id, else lowestRoom().
  const SRoominfo* findRoomOrLowest(int id);
  void requestRoomList() const;

  std::string m_sSmsMessage;    // code of the last SMS answer
  int64_t m_lTradeRoomId = 0;   // id of the last trade room created
  int64_t m_lMaxMessageId = 0;  // highest inbox id seen
  SProductinfo m_oProductinfo;
  SPlayerinfo m_oPlayerinfo;
  engine::RefPtr<engine::Texture2D> m_pAvatarTexture;
  std::map<int, SRoominfo> m_mRoominfos;  // by room id
  std::map<int, SGoodinfo> m_mGoodinfos;  // keys 1..9, fixed
  std::vector<SNotice> m_vNotices;
  std::vector<SMessage> m_vMessages;
  std::vector<STradeRoom> m_vTradeRooms;
  int m_iNewMessages = 0;               // unread count of the last non-zero-type inbox answer
  std::vector<std::string> m_vPhrases;  // the twelve quick-chat texts
  float m_fMusicVolumn = kDefaultVolumn;
  float m_fEffectVolumn = kDefaultVolumn;
  SRoominfo m_oEmptyRoom;  // answered while no room is known
};
