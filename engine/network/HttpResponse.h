// The reply to one HttpRequest, handed to the request's callback on the engine thread.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine::network {

class HttpRequest;

/// Engine thread only. Made by the client; callers only read it.
class HttpResponse : public engine::Ref {
 public:
  /// A response for `request` (retained until the response is destroyed), autoreleased.
  /// Null when `request` is null.
  static HttpResponse* create(HttpRequest* request);
  bool init(HttpRequest* request);
  ~HttpResponse() override;

  /// The request this answers; never null for a response made by the client.
  [[nodiscard]] HttpRequest* getHttpRequest() const { return request_; }
  /// True when a complete reply arrived, whatever its HTTP status. False when the connection
  /// failed, timed out, was cut mid-reply or the reply was over the size limit.
  [[nodiscard]] bool isSucceed() const { return succeed_; }
  /// The HTTP status of a complete reply (200, 404, ...). For a failure, libcurl's error code
  /// instead (7 refused, 28 timed out, 18 cut mid-reply, 63 over the size limit, ...).
  [[nodiscard]] long getResponseCode() const { return code_; }
  /// The body bytes, NUL bytes included; empty for a failure (a cut reply is never partly kept).
  [[nodiscard]] const std::vector<char>& getResponseData() const { return body_; }
  /// The raw header block of the reply, status line included; empty for a failure.
  [[nodiscard]] const std::vector<char>& getResponseHeader() const { return header_; }
  /// A short English description of a failure; empty on success.
  [[nodiscard]] const std::string& getErrorBuffer() const { return error_; }

  void setSucceed(bool succeed) { succeed_ = succeed; }
  void setResponseCode(long code) { code_ = code; }
  void setResponseData(std::vector<char> body) { body_ = std::move(body); }
  void setResponseHeader(std::vector<char> header) { header_ = std::move(header); }
  void setErrorBuffer(std::string error) { error_ = std::move(error); }

 private:
  RefPtr<HttpRequest> request_;
  bool succeed_ = false;
  long code_ = 0;
  std::vector<char> body_;
  std::vector<char> header_;
  std::string error_;
};

}  // namespace engine::network
