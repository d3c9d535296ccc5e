#pragma once
// Where and how the remote configuration and the patch are fetched.
//
// The download base of a bucket comes from the table of base addresses that
// the game installs at start-up (GameEngineRemoteServices::Register); without
// an entry for the build's appConfigBucket nothing is downloaded. The
// environment may point every bucket elsewhere; tests point them at their own
// loopback server.
#include <map>
#include <optional>
#include <string>

#include "engine/GameEngineBuildConfiguration.h"
#include "platform/net/HttpOptions.h"
#include "platform/net/HttpRequest.h"

class GameEnginePropertyList;

namespace RemoteDownload {
// When set to an http or https address, the download base of every bucket.
constexpr const char* kBaseVariable = "BRASQUELL_DOWNLOAD_BASE";

// The base address (scheme, host, path; no trailing "/") for the build's
// appConfigBucket, or $BRASQUELL_DOWNLOAD_BASE when set; empty when none is configured.
std::string BaseAddress(const GameEngineBuildConfiguration& config);
void SetBaseAddresses(std::map<std::string, std::string> bucketToBase);

// "?nocache=" and the seconds since 1970 with a fraction, so caches on the
// way never answer with an old copy.
std::string NoCacheQuery();

// The limits of both downloads.
HttpOptions Options();

// Reads a finished download as a property list into `out`; the error text
// ("" on success). A body that is not a property list is an error, so a
// broken document never replaces a good copy.
std::string ReadDocument(const HttpRequest::Result& result, GameEnginePropertyList& out);

// Tests: every bucket maps to `base`; nullopt restores the table. Also the limits.
void SetBaseAddressForTests(std::optional<std::string> base);
void SetOptionsForTests(std::optional<HttpOptions> options);
}  // namespace RemoteDownload
