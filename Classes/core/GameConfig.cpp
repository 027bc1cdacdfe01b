// Values of the configuration that depend on the build settings.
#include "core/GameConfig.h"

#ifndef DDZ_MASTER_SERVER_HOST
#define DDZ_MASTER_SERVER_HOST "127.0.0.1"
#endif

namespace GameConfig {

const char* const g_sMasterServerIp = DDZ_MASTER_SERVER_HOST;
const char* const weixinPayServer = "http://" DDZ_MASTER_SERVER_HOST ":81/rest/GameService/weixinpay?appId=3";

}  // namespace GameConfig
