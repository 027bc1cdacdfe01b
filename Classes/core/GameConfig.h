// Fixed configuration of the client, read by every layer of the core. Values are fixed at build
// time; the lobby server's host name comes from the build setting DDZ_MASTER_SERVER_HOST.
#pragma once

namespace GameConfig {

/// The client's version, sent in the version check.
constexpr int g_iGameVersion = 8;
/// Port of the lobby server.
constexpr int g_iMasterServerPort = 3411;
/// Host name of the lobby server; also the host of the HTTP lookups on port 81.
extern const char* const g_sMasterServerIp;
/// Font of every TTF label that shows Chinese text.
constexpr const char* g_sFontChinese = "Microsoft Yahei";
/// Seconds of one lobby screen slide and of the table scene's layer slide.
constexpr float g_fLayerSlideTime = 0.5f;
/// Seconds of a room slide (kept for the layouts; no operation reads it).
constexpr float g_fRoomSlideTime = 0.3f;
/// Pi as the ellipse movements have always written it, with eleven decimals (deliberately not
/// the full-precision constant, so the paths match the shipped ones).
constexpr double g_fPi = 3.14159265359;
/// Threshold of the table's random extra voice line.
constexpr int g_iSayDaniRate = 10;
/// The WeChat pay service on port 81 of the lobby server's host (no operation reads it).
extern const char* const weixinPayServer;

}  // namespace GameConfig
