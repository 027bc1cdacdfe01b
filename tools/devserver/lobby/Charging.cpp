// Charge orders and their confirmation.
#include "devserver/lobby/Charging.h"

#include "devserver/ServerLog.h"
#include "devserver/lobby/InboxRequests.h"
#include "devserver/lobby/LobbyClock.h"
#include "devserver/lobby/LobbyServices.h"
#include "devserver/lobby/LobbySession.h"
#include "devserver/lobby/LobbySettings.h"
#include "devserver/lobby/Refusal.h"
#include "devserver/store/InboxStore.h"
#include "devserver/store/Store.h"

#include "MasterMessage.pb.h"

#include <climits>
#include <optional>

namespace devserver {

namespace {

using W = protocol::MMessageWrapper;

constexpr std::size_t kMaxOrderNoBytes = 40;  // the client's longest is 31
constexpr int kPayChannel = 1;
constexpr int kChargeRecordLines = 20;

// Accepts ASCII digits only; an empty text, a sign or a space fails. It runs when an order is
// placed, so handleChargeOrder stores no number of another form, and handleCharge can rely on the
// lookup alone.
bool isOrderNumber(const std::string& text) {
  if (text.empty() || text.size() > kMaxOrderNoBytes) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Narrows to the ends of the int range instead of wrapping: 3000000000 becomes 2147483647.
int clampToInt(int64_t value) {
  return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// MChargeResult refusing the charge: the coins stay as the store has them.
void refuseCharge(LobbySession& session, LobbyServices& services, const std::string& orderNo,
                  const std::string& reason) {
  // The refusal is recorded under the MCharge kind, as there is no envelope at hand here; the
  // MChargeResult below is what the client receives.
  refuseRequest(session, W::MCharge, services, reason);
  W answer;
  answer.set_messagetype(W::MChargeResult);
  protocol::MChargeResult& result = *answer.mutable_chargeresult();
  result.set_orderno(orderNo);
  result.set_success(false);
  // The account is read afresh, so the answer carries the current coins; if it cannot be read, the
  // score is sent as 0.
  const std::optional<Account> account = services.store.findAccount(session.userId());
  result.set_score(account ? account->coins : 0);
  session.sendLobby(answer);
}

}  // namespace

const std::array<CoinPack, 9>& coinPacks() {
  // The outer braces belong to std::array and the inner ones to the array it wraps. Prices are in
  // fen, so 150 is 1.50 yuan. Orders take their price and grant from `money` and `coins`; the name
  // is display text only.
  static const std::array<CoinPack, 9> packs{{
      {101, "1万金", 150, 10000},
      {102, "5万金", 600, 50000},
      {103, "8.8万金", 1000, 88000},
      {104, "15万金", 1600, 150000},
      {105, "20万金", 2300, 290000},
      {106, "30万金", 3200, 390000},
      {107, "50万金", 5600, 590000},
      {108, "88万金", 8800, 880000},
      {109, "100万金", 9800, 1000000},
  }};
  return packs;
}

// The pointer leads into the static array, so callers may keep it. Null has to be handled:
// handleChargeOrder refuses the order, while handleCharge falls back to a general name.
const CoinPack* findPackOrNull(int goodId) {
  for (const CoinPack& pack : coinPacks()) {
    if (pack.goodId == goodId) return &pack;
  }
  return nullptr;
}

// Records an unpaid order and grants nothing; the coins come only when handleCharge confirms the
// same order number.
void handleChargeOrder(LobbySession& session, const W& envelope, LobbyServices& services) {
  const protocol::MChargeOrder& order = envelope.chargeorder();
  if (!checkSender(session, envelope, services, order.userid())) return;
  const CoinPack* pack = findPackOrNull(order.goodid());
  if (pack == nullptr) {
    refuseRequest(session, envelope, services, "no pack " + std::to_string(order.goodid()));
    return;
  }
  if (!isOrderNumber(order.orderno())) {
    refuseRequest(session, envelope, services, "an order number that is not 1 to 40 digits");
    return;
  }
  // A different price or coin count is logged but does not stop the order. An order for pack 101
  // that names 1 fen is still stored at 150 fen for 10000 coins.
  if (order.money() != pack->money || order.score() != pack->coins) {
    services.log.write(session.label() + ": order " + order.orderno() + " names " +
                       std::to_string(order.money()) + " fen for " + std::to_string(order.score()) +
                       " coins; pack " + std::to_string(pack->goodId) +
                       " is priced by the catalogue");
  }
  // Price and coins are copied into the order, so the receipt and log of a later payment show what
  // was ordered even if the catalogue has changed by then. The user id comes from the session, not
  // from the message.
  ChargeOrder stored;
  stored.orderNo = order.orderno();
  stored.userId = session.userId();
  stored.goodId = pack->goodId;
  stored.money = pack->money;
  stored.coins = pack->coins;
  stored.channel = kPayChannel;
  stored.createdAt = nowSeconds();
  // The store reports whether the number was free, so there is no separate lookup beforehand. The
  // success log and answer have to come after this, when the order exists.
  if (!services.store.addChargeOrder(stored)) {
    refuseRequest(session, envelope, services, "order number " + order.orderno() + " is taken");
    return;
  }
  services.log.write(session.label() + ": user " + std::to_string(session.userId()) +
                     " ordered pack " + std::to_string(pack->goodId) + " (" +
                     std::to_string(pack->money) + " fen, " + std::to_string(pack->coins) +
                     " coins) as " + stored.orderNo);
  W answer;
  answer.set_messagetype(W::MChargeOrderResult);
  protocol::MChargeOrderResult& result = *answer.mutable_chargeorderresult();
  result.set_success(true);
  result.set_goodname(pack->name);
  result.set_goodid(pack->goodId);
  result.set_money(pack->money);
  result.set_orderno(stored.orderNo);
  result.set_paychannel(kPayChannel);
  session.sendLobby(answer);
}

// Each check returns before payChargeOrder, so a refused charge changes no coins. The first
// refusal sends no MChargeResult, because without a login there is no account whose coins it could
// show.
void handleCharge(LobbySession& session, const W& envelope, LobbyServices& services) {
  const protocol::MCharge& charge = envelope.charge();
  const std::string& orderNo = charge.orderno();
  if (session.userId() == 0) {
    refuseRequest(session, envelope, services, "not logged in");
    return;
  }
  const std::optional<ChargeOrder> order = services.store.findChargeOrder(orderNo);
  // An order of another account is refused in the same words as an unknown number, so the answer
  // does not reveal that it exists. The test for an empty result must come first.
  if (!order || order->userId != session.userId()) {
    refuseCharge(session, services, orderNo,
                 "no order " + orderNo + " of user " + std::to_string(session.userId()));
    return;
  }
  // This gives a repeated confirmation its own reason. `order` is a copy read before the payment,
  // so its `paid` flag stays false further down, even after the payment succeeds.
  if (order->paid) {
    refuseCharge(session, services, orderNo, "order " + orderNo + " is paid already");
    return;
  }
  if (charge.quantity() != 1) {
    refuseCharge(session, services, orderNo,
                 "quantity " + std::to_string(charge.quantity()) + " (always 1)");
    return;
  }
  // Outside sandbox mode every charge that passed the earlier checks ends here, leaving the order
  // unpaid and the coins unchanged.
  if (!services.settings.sandbox) {
    refuseCharge(
        session, services, orderNo,
        "payments are confirmed only in sandbox mode (--sandbox): no provider confirms order " +
            orderNo);
    return;
  }
  const int64_t now = nowSeconds();
  // The point of no return: the store marks the payment and hands back the new coin count, or
  // nothing if it could not. What follows only reports the payment and has no path that refuses
  // it.
  const std::optional<int64_t> coins = services.store.payChargeOrder(orderNo, now);
  if (!coins) {
    refuseCharge(session, services, orderNo, "order " + orderNo + " cannot be paid");
    return;
  }
  // The pack is looked up for its name only. If the catalogue no longer has the id, the receipt
  // uses a general word for coins, and the amount still comes from the order.
  const CoinPack* pack = findPackOrNull(order->goodId);
  InboxMessage receipt;
  receipt.title = "充值成功";
  receipt.content = std::string("您购买的") + (pack != nullptr ? pack->name : "金币") +
                    "已到账，获得" + std::to_string(order->coins) + "土豪金。订单号：" + orderNo;
  receipt.senderName = "系统";
  receipt.sendTime = localDateTime(now);
  // The welcome must go in before the receipt: ensureWelcome acts only on an empty inbox, so a
  // receipt added first would keep the welcome out for good. The result of adding the receipt is
  // ignored, as a lost receipt must not undo a payment already made.
  ensureWelcome(services.inbox, session.userId());
  (void)services.inbox.add(session.userId(), receipt);
  services.log.write(session.label() + ": user " + std::to_string(session.userId()) +
                     " paid order " + orderNo + " (sandbox): " + std::to_string(order->coins) +
                     " coins, " + std::to_string(*coins) + " now");

  W answer;
  answer.set_messagetype(W::MChargeResult);
  protocol::MChargeResult& result = *answer.mutable_chargeresult();
  result.set_orderno(orderNo);
  result.set_score(*coins);
  result.set_success(true);
  protocol::MChargeResult_MChargeRecord& records = *result.mutable_chargerecord();
  // Read after the payment, so that the order just paid can be among the lines; at most 20 are
  // asked for.
  for (const ChargeOrder& paid :
       services.store.findPaidCharges(session.userId(), kChargeRecordLines)) {
    protocol::MChargeResult_MChargeRecordEntity& entity = *records.add_record();
    entity.set_date(localDate(paid.paidAt));
    entity.set_time(localTime(paid.paidAt));
    entity.set_money(paid.money);
    entity.set_paychannel(paid.channel);
    entity.set_score(clampToInt(paid.coins));
  }
  session.sendLobby(answer);
}

}  // namespace devserver
