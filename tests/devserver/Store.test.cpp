// The account store on a temporary folder: accounts and their ids, lookups, coins, settled hands,
// properties, persistence, and refusing files it cannot use.
#include "devserver/ServerLog.h"
#include "devserver/store/PasswordHasher.h"
#include "devserver/store/Store.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

namespace devserver_test {
namespace {

using devserver::Account;
using devserver::NewAccount;
using devserver::Store;

// Drives a Store on a temporary folder through its public calls and checks both what they return
// and what later lookups read back. The fixture opens an empty store for each test, so ids start
// at 1000001 and can be written out as literals. Refusals are checked through log_, which collects
// into lines_ for logged() to search. Tests that read or change the main database file directly
// reset store_ first, so the file is closed by then.
std::string nicknameFor(int64_t userId) {
  return "nick" + std::to_string(userId);
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { open(); }

  void open() {
    // Closes the current store before the folder is opened again; assignment alone would have two
    // stores on one file for a moment.
    store_.reset();
    store_ = Store::open(folder_.file("data"), log_);
    ASSERT_TRUE(store_);
  }

  // Stores readable text in place of a real hash, which lets a test tell whose record it got. A
  // failure is reported here and gives 0, an id that belongs to no account.
  int64_t create(const std::string& name, int64_t coins = 100) {
    const auto id =
        store_->createAccount(NewAccount{name, "hash-of-" + name, coins, 0}, &nicknameFor);
    EXPECT_TRUE(id.has_value()) << name;
    return id.value_or(0);
  }

  bool logged(const std::string& text) const {
    for (const auto& line : lines_) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // Members are destroyed in reverse order, so store_ stays last: it closes while its log, the
  // lines the log writes to and the folder still exist.
  test_support::TemporaryFolder folder_{"ddz-store"};
  std::vector<std::string> lines_;
  devserver::ServerLog log_{[this](const std::string& line) { lines_.push_back(line); }};
  std::unique_ptr<Store> store_;
};

TEST_F(StoreTest, AccountsGetSevenDigitIdsInOrderAndTheirNickname) {
  EXPECT_EQ(create("a"), 1000001);
  EXPECT_EQ(create("b"), 1000002);
  const auto b = store_->findAccount(1000002);
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(b->username, "b");
  EXPECT_EQ(b->nickname, "nick1000002");
  EXPECT_EQ(b->coins, 100);
  EXPECT_EQ(b->sex, 0);
  EXPECT_EQ(b->winCount + b->runCount + b->totalCount, 0);
  EXPECT_EQ(b->adProvider, 4);
  EXPECT_FALSE(store_->findAccount(1000003).has_value());
  EXPECT_FALSE(store_->findAccount(0).has_value());
}

TEST_F(StoreTest, TakenNameIsRefusedAndNothingIsStored) {
  create("same");
  EXPECT_FALSE(store_->createAccount(NewAccount{"same", "other", 5, 0}, &nicknameFor).has_value());
  EXPECT_TRUE(logged("creating an account failed: UNIQUE constraint failed: accounts.username"));
  // Looks up the id the refused account would have taken, so a half-finished insert would show.
  EXPECT_FALSE(store_->findAccount(1000002).has_value());
  EXPECT_EQ(create("next"), 1000002);  // the refused insert used no id
  EXPECT_EQ(store_->findLoginRecord("same")->credentialHash, "hash-of-same");
}

TEST_F(StoreTest, NamesAreMatchedExactlyAndNeverReadAsSql) {
  // Each name would expose a different mistake: the quote ends a literal pasted into SQL, % and _
  // are LIKE wildcards, and the zero byte cuts a C string down to "nul". The explicit length 8
  // keeps the bytes after that zero. "A" would answer the lookup of "a" below if case were
  // ignored.
  const std::vector<std::string> names = {"x'; DROP TABLE accounts; --",
                                          "手机13800000000",
                                          "a%",
                                          "_",
                                          std::string("nul\0byte", 8),
                                          "A"};
  for (const auto& name : names) create(name);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto record = store_->findLoginRecord(names[i]);
    ASSERT_TRUE(record.has_value()) << i;
    EXPECT_EQ(record->userId, 1000001 + static_cast<int64_t>(i));
    EXPECT_EQ(store_->findAccount(record->userId)->username, names[i]);
  }
  EXPECT_FALSE(store_->findLoginRecord("a").has_value());  // not a pattern match
  EXPECT_FALSE(store_->findLoginRecord("x").has_value());
  EXPECT_FALSE(store_->findLoginRecord("nul").has_value());
}

TEST_F(StoreTest, CoinsSaturateAtZeroAndAtTheMaximum) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  struct Case {
    int64_t start, delta, expected;
  };
  // The last rows sit at the edges of int64_t: kMax - 5 plus 10 would overflow by 5 and must stop
  // at kMax. 5 plus the minimum still fits but is far below zero, so it gives 0; negating that
  // delta would itself overflow.
  const Case cases[] = {
      {100, 50, 150},     {100, -30, 70},
      {100, -100, 0},     {100, -500, 0},
      {0, 0, 0},          {kMax - 5, 10, kMax},
      {kMax, kMax, kMax}, {5, std::numeric_limits<int64_t>::min(), 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The counter keeps the names distinct, since a repeated name would be refused.
    const int64_t id = create("coins" + std::to_string(n++), c.start);
    const auto after = store_->addCoins(id, c.delta);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(*after, c.expected) << c.start << " + " << c.delta;
    EXPECT_EQ(store_->findAccount(id)->coins, c.expected);
  }
  // An unknown account gives no value, which differs from a balance of 0.
  EXPECT_FALSE(store_->addCoins(999, 10).has_value());
}

TEST_F(StoreTest, SettledHandsMoveCoinsAndCountsTogetherOrNotAtAll) {
  const int64_t lord = create("lord", 1000), farmer = create("farmer", 300);
  using devserver::HandRecord;
  // The farmer loses more than it holds: its coins stop at 0.
  const auto coins = store_->recordHand({HandRecord{lord, 790, true, false},
                                         HandRecord{farmer, -410, false, true}});
  ASSERT_TRUE(coins.has_value());
  // Balances come back in the order of the records: 1000 + 790 = 1790, and 300 - 410 = -110 is
  // raised to 0.
  EXPECT_EQ(*coins, (std::vector<int64_t>{1790, 0}));
  const Account a = store_->findAccount(lord).value();
  EXPECT_EQ(a.coins, 1790);
  EXPECT_EQ(a.winCount, 1);
  EXPECT_EQ(a.runCount, 0);
  EXPECT_EQ(a.totalCount, 1);
  const Account f = store_->findAccount(farmer).value();
  // The farmer's record has the last flag set, so the hand adds to runCount as well as totalCount.
  EXPECT_EQ(f.winCount, 0);
  EXPECT_EQ(f.runCount, 1);
  EXPECT_EQ(f.totalCount, 1);

  // An unknown account in the hand: nobody's coins or counts change.
  EXPECT_FALSE(store_->recordHand({HandRecord{lord, 100, true, false},
                                   HandRecord{farmer + 99, -100, false, false}}));
  EXPECT_TRUE(logged("store: settling a hand: no user " + std::to_string(farmer + 99)));
  // The landlord's valid record comes first, so its 100 coins must be undone when the second
  // record fails: 1790 stays, not 1890.
  EXPECT_EQ(store_->findAccount(lord)->coins, 1790);
  EXPECT_EQ(store_->findAccount(lord)->totalCount, 1);
}

TEST_F(StoreTest, PropertiesKeepTheirOrderPerAccount) {
  const int64_t a = create("a"), b = create("b");
  // The other account's property goes in between the two of this one, so the lookup must both
  // filter by account and keep insertion order.
  EXPECT_TRUE(store_->addProperty(a, {"记牌器", 2, 1700000000}));
  EXPECT_TRUE(store_->addProperty(b, {"other", 1, 5}));
  EXPECT_TRUE(store_->addProperty(a, {"VIP", 1, 0}));
  EXPECT_FALSE(store_->addProperty(12345, {"orphan", 1, 0}));
  const auto props = store_->findProperties(a);
  ASSERT_EQ(props.size(), 2u);
  EXPECT_EQ(props[0].title, "记牌器");
  EXPECT_EQ(props[0].type, 2);
  EXPECT_EQ(props[0].expireDate, 1700000000);
  EXPECT_EQ(props[1].title, "VIP");
  EXPECT_TRUE(store_->findProperties(12345).empty());
}

TEST_F(StoreTest, EverythingSurvivesReopening) {
  const int64_t id = create("keep", 42);
  ASSERT_TRUE(store_->addCoins(id, 8));
  ASSERT_TRUE(store_->addProperty(id, {"p", 1, 2}));
  // Everything from here on is read by a new Store object, so it can only come from disk: 42 + 8 =
  // 50 coins.
  open();
  EXPECT_EQ(store_->findAccount(id)->coins, 50);
  EXPECT_EQ(store_->findProperties(id).size(), 1u);
  EXPECT_EQ(store_->findLoginRecord("keep")->userId, id);
  // Numbering continues after the stored accounts instead of starting over at 1000001.
  EXPECT_EQ(create("after"), id + 1);
}

TEST_F(StoreTest, TheFileHoldsHashesNotCredentials) {
  const devserver::PasswordHasher hasher(devserver::PasswordLimits::fastest());
  const std::string credential = "plain-credential-4711";
  const auto hash = hasher.hash(credential);
  ASSERT_TRUE(hash.has_value());
  const auto id = store_->createAccount(NewAccount{"user", *hash, 0, 0}, &nicknameFor);
  ASSERT_TRUE(id.has_value());
  const auto record = store_->findLoginRecord("user");
  EXPECT_TRUE(hasher.verify(record->credentialHash, credential));
  EXPECT_FALSE(hasher.verify(record->credentialHash, "plain-credential-4712"));
  store_.reset();  // checkpoints the write-ahead log into the file
  std::ifstream file(folder_.file("data") + "/" + Store::kFileName, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find(credential), std::string::npos);
  // Finding the encoded Argon2id prefix shows that the account's record really is in these bytes;
  // without it, the missing credential above would prove little.
  EXPECT_NE(bytes.find("$argon2id$"), std::string::npos);
}

TEST_F(StoreTest, FileOfANewerSchemaIsRefused) {
  store_.reset();
  const std::string path = folder_.file("data") + "/" + Store::kFileName;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // user_version is an integer SQLite keeps in the database header for the application's use.
  // Setting it to 2 makes an otherwise valid file look one schema ahead.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  EXPECT_FALSE(Store::open(folder_.file("data"), log_));
  EXPECT_TRUE(logged("has schema 2, newer than this build's 1"));
}

TEST_F(StoreTest, FileThatIsNotADatabaseIsRefused) {
  store_.reset();
  const std::string dir = folder_.file("junk");
  // The returned store is a temporary that closes at the end of this statement, before its file is
  // overwritten.
  ASSERT_TRUE(Store::open(dir, log_));  // creates the folder
  // 4096 bytes of 'x' lack the header SQLite expects at the start of a database.
  std::ofstream(dir + "/" + Store::kFileName, std::ios::binary | std::ios::trunc)
      << std::string(4096, 'x');
  // Removes any write-ahead log and shared-memory file left beside the old database, so that the
  // open meets the junk alone. The results are ignored because the files may not exist.
  std::remove((dir + "/" + Store::kFileName + "-wal").c_str());
  std::remove((dir + "/" + Store::kFileName + "-shm").c_str());
  EXPECT_FALSE(Store::open(dir, log_));
  EXPECT_FALSE(lines_.empty());
}

TEST_F(StoreTest, DataFolderThatCannotBeMadeIsRefused) {
  // A regular file takes the place of the parent folder, so no folder can be created beneath it.
  std::ofstream(folder_.file("plainfile")) << "x";
  EXPECT_FALSE(Store::open(folder_.file("plainfile") + "/sub", log_));
  EXPECT_TRUE(logged("cannot create the data folder"));
}

}  // namespace
}  // namespace devserver_test
