// The account requests of the login-settings and profile tabs: the SMS code, the profile change
// (nickname, sex, password, phone binding and the upgrade to a phone account) and the picture.
#pragma once

#include "devserver/lobby/LobbyHandler.h"

#include <string>
#include <string_view>

namespace devserver {

/// `MSmsMessageReq`: for a logged-in account and an 11-digit number, at most one code per
/// resend interval: makes a code, writes it to the server's log as an SMS gateway would send it
/// (the number shown masked), keeps it for the account and answers it in `MSmsMessageRep`.
void handleSmsRequest(LobbySession& session, const protocol::MMessageWrapper& envelope,
                      LobbyServices& services);

/// `MProfileChange` from the account itself, by the fields it carries: "手机" + number with
/// password and mobile upgrades the account to a phone account; a password alone changes a
/// phone account's credential; a mobile alone binds the number; a nickname with sex -1 renames,
/// with sex 0 or 1 changes the sex. A number must have been sent a code (still fresh) first.
/// Answers `MProfileChangeResult` with the account after the change; every refusal answers
/// success false with one log line.
void handleProfileChange(LobbySession& session, const protocol::MMessageWrapper& envelope,
                         LobbyServices& services);

/// `MUpdateAvatar` from the account itself: a PNG, JPEG or GIF picture within the size limit is
/// kept. No answer.
void handleUpdateAvatar(LobbySession& session, const protocol::MMessageWrapper& envelope,
                        LobbyServices& services);

/// An 11-digit number shown with its middle four digits hidden ("138****8000").
[[nodiscard]] std::string maskedMobile(std::string_view mobile);
/// Whether `text` is exactly 11 ASCII digits.
[[nodiscard]] bool isMobileNumber(std::string_view text);

}  // namespace devserver
