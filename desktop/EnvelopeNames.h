// Names of the envelopes in a framed byte stream, for what the desktop host records: the type
// only, never a field, so no credential can reach the record.
#pragma once

#include <cstddef>
#include <string>

enum class EStreamKind { kLobby, kTable };

/// The type name of one envelope ("MLogin", "RCardRequest"), or "unreadable envelope (N bytes)".
[[nodiscard]] std::string envelopeName(EStreamKind kind, const unsigned char* envelope,
                                       std::size_t size);

/// The type names of the frames in one complete framed buffer (what the core hands to a send),
/// joined by ", ".
[[nodiscard]] std::string frameNames(EStreamKind kind, const unsigned char* bytes,
                                     std::size_t length);
