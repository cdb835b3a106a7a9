#include "support/AccountServiceFixture.h"

#include "desktop/Http.h"
#include "support/Paths.h"
#include "tavira/TaviraServices.h"
#include "tavira/hal/ios/iosHttp.h"
#include "tavira/hal/ios/iosViewFactory.h"
#include "tavira/tvbackend/BackEnd.h"
#include "tavira/tvbackend/Settings.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <thread>

extern char** environ;

namespace test {
namespace {

constexpr const char* kSecretVariable = "HALDEN_TITLE_SECRET";
constexpr const char* kServiceVariable = "HALDEN_SERVICE_DOMAIN";
constexpr const char* kFileVariable = "HALDEN_FILE_DOMAIN";
constexpr int kPumpRounds = 20000;

class RequestFactory final : public iosViewFactory {
public:
    uint32_t createHttp(int id) override {
        auto object = std::make_unique<iosHttpImpl>();
        object->setIndependent_handle(id);
        object->setPlatform_handle(static_cast<int32_t>(++counter));
        objects[counter] = std::move(object);
        return counter;
    }
    iosHttp* getHttp(uint32_t handle) override {
        const auto found = objects.find(handle);
        return found != objects.end() ? found->second.get() : nullptr;
    }
    void removeHttp(uint32_t handle) override { objects.erase(handle); }

private:
    std::map<uint32_t, std::unique_ptr<iosHttpImpl>> objects;
    uint32_t counter = 0;
};

/// 66 random bytes in Base64, written out here so that the test does not lean on the client's coder.
std::string MakeSecret() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::random_device device;
    std::string text;
    for (int group = 0; group < 22; ++group) {
        const uint32_t bits = (device() & 0xFFu) << 16 | (device() & 0xFFu) << 8 | (device() & 0xFFu);
        for (int shift = 18; shift >= 0; shift -= 6) {
            text.push_back(kAlphabet[(bits >> shift) & 0x3Fu]);
        }
    }
    return text; // 66 bytes are 22 whole groups: no padding.
}

std::string ReadLine(int descriptor) {
    std::string line;
    char c = 0;
    while (read(descriptor, &c, 1) == 1 && c != '\n') {
        line.push_back(c);
    }
    return line;
}

} // namespace

std::shared_ptr<iosViewFactory> MakeRequestFactory() {
    return std::make_shared<RequestFactory>();
}

AccountServiceFixture::AccountServiceFixture() : factory(MakeRequestFactory()) {
    ViewFactoryHolder::SetFactory(factory);
    TaviraServices::setTitleSecretProvider(&tvSettingsTitleSecretProvider());
    tvBackEndInit("zrkntr", "zrkntr", "ios", "prod");
    secret = MakeSecret();
    setenv(kSecretVariable, secret.c_str(), 1);
    int toServer[2] = {-1, -1};
    int fromServer[2] = {-1, -1};
    if (pipe2(toServer, O_CLOEXEC) != 0 || pipe2(fromServer, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toServer[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromServer[1], STDOUT_FILENO);
    const std::string script = (SourceDir() / "tests/support/account_service.py").string();
    const std::string work = folder.Path("server");
    const char* arguments[] = {"python3", script.c_str(), work.c_str(), nullptr};
    const bool spawned =
        posix_spawnp(&child, "python3", &actions, nullptr, const_cast<char**>(arguments), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(toServer[0]);
    close(fromServer[1]);
    input = toServer[1];
    if (!spawned) {
        child = 0;
        close(fromServer[0]);
        return;
    }
    const std::string line = ReadLine(fromServer[0]);
    close(fromServer[0]);
    unsigned secure = 0, plain = 0;
    char ca[512] = {};
    if (std::sscanf(line.c_str(), "https=%u http=%u ca=%511s", &secure, &plain, ca) != 3) {
        return;
    }
    securePort = static_cast<uint16_t>(secure);
    plainPort = static_cast<uint16_t>(plain);
    certificate = ca;
    Desktop::HttpClient::SetExtraCaFile(certificate);
    setenv(kServiceVariable, ("localhost:" + std::to_string(securePort)).c_str(), 1);
    setenv(kFileVariable, ("localhost:" + std::to_string(plainPort)).c_str(), 1);
}

AccountServiceFixture::~AccountServiceFixture() {
    unsetenv(kServiceVariable);
    unsetenv(kFileVariable);
    unsetenv(kSecretVariable);
    Desktop::HttpClient::SetExtraCaFile("");
    if (input >= 0) {
        close(input);
    }
    if (child > 0) {
        int status = 0;
        for (int round = 0; round < 500 && waitpid(child, &status, WNOHANG) == 0; ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (waitpid(child, &status, WNOHANG) == 0) {
            kill(child, SIGTERM);
            waitpid(child, &status, 0);
        }
    }
    ViewFactoryHolder::SetFactory(nullptr);
}

void AccountServiceFixture::SetFaults(const std::string& json) const {
    folder.WriteText("server/faults.json", json);
}

std::string AccountServiceFixture::RequestLog() const {
    return folder.ReadText("server/requests.log");
}

void AccountServiceFixture::WritePublicFile(const std::string& path, const std::string& text) const {
    folder.WriteText("server/public/" + path, text);
}

std::string AccountServiceFixture::ServerFile(const std::string& path) const {
    return folder.ReadText("server/" + path);
}

bool AccountServiceFixture::ServerFilesHold(const std::string& text) const {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path("server"))) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (content.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool AccountServiceFixture::PumpUntil(const std::function<bool()>& done, const std::function<void()>& tick) {
    for (int round = 0; round < kPumpRounds; ++round) {
        if (done()) {
            return true;
        }
        Desktop::HttpClient::Get().Pump();
        if (tick) {
            tick();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

} // namespace test
