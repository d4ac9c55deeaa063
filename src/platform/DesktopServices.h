#pragma once

#include "engine/app/Platform.h"

namespace nk {

/// The desktop has no install-attribution service: this client sends nothing.
class DesktopAttribution : public AttributionClient {
public:
    void SetDeveloperKey(const std::string&) override {}
    void SetDebugLogging(bool) override {}
    void SetAppId(const std::string&) override {}
    void Initialize(const std::string&) override {}
    void SendEvent(const std::string&, const Values&) override {}
};

/// The desktop has no game-services platform: nobody signs in and nothing is reported.
/// Each question is answered at once with a failure.
class DesktopGameServices : public GameServicesClient {
public:
    void SetDebugLogging(bool) override {}
    void Activate() override {}
    void Authenticate(std::function<void(bool, const std::string&)> answer) override;
    std::string LocalUserId() const override { return {}; }
    bool IsSignedIn() const override { return false; }
    void ReportProgress(const std::string&, double, std::function<void(bool)> answer) override;
};

/// Desktop systems keep no register of applications by package name, so no application
/// can be launched by one.
class DesktopAppLauncher : public AppLauncher {
public:
    bool Launch(const std::string&) override { return false; }
};

}  // namespace nk
