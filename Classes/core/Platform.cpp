// Platform actions.
#include "core/Platform.h"

#include "core/FunctionFactory.h"
#include "engine/base/Log.h"

// Logs the purchase, then runs "pay" by name and ignores its answer; order "A1" is passed as "pay
// orderA1".
void Platform::buyAppleScore(int goodId, const std::string& orderNo, const std::string& goodName,
                             int money) {
  engine::log("buyAppleScore  %d %s %d", goodId, goodName.c_str(), money);
  (void)fn::FunctionFactory::getInstance()->invoke("pay", "pay order" + orderNo);
}
