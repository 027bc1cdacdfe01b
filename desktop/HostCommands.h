// How the desktop host answers the core's string commands. A desktop has no WeChat, QQ, store
// payment, ad network or mini browser, so each is answered the way the client expects from a
// device that lacks it: "checkInstalled" is "false", a payment is cancelled, ads and sharing
// answer nothing, a browser request is only logged.
#pragma once

#include <string>

struct SHostAnswer {
  std::string answer;          ///< the text handed back to the core
  bool cancelPayment = false;  ///< report the payment as cancelled once the call has returned
  std::string note;            ///< why, for the record ("unavailable", "logged", ...)
};

/// The answer to command `name` with `args`. Pure: no side effect.
[[nodiscard]] SHostAnswer answerHostCommand(const std::string& name, const std::string& args);
