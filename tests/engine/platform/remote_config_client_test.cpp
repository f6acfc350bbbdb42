#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/desktop_remote_config_client.h"
#include "engine/platform/fake_remote_config_client.h"
#include "tests/engine/platform/platform_test_util.h"

namespace {

using engine::platform::DesktopRemoteConfigClient;
using engine::platform::DesktopRemoteConfigDef;
using engine::platform::FakeRemoteConfigClient;
using engine::platform::RemoteConfigClient;
using engine::platform::RemoteConfigSource;
using json = nlohmann::json;
using platform_test::PumpUntil;
using platform_test::TempDir;
using platform_test::WriteText;

constexpr const char* kPrefix = "=========REMOTE CONFIG: ";

engine::platform::RemoteConfigDefaults GameDefaults() {
    return {{"SHOW_INTER_AT_LEVEL", std::int64_t{1}},
            {"FORCE_PLAY_BEGIN", true},
            {"MAP_SORT_ORDER", std::string{}},
            {"RATIO", 0.5}};
}

bool Fetch(RemoteConfigClient& rc, double lifetime) {
    auto task = rc.Fetch(lifetime);
    PumpUntil([&] { return task.done(); });
    EXPECT_FALSE(task.failed()) << "a fetch task always completes with a value";
    return task.done() && task.value();
}

// ---- typed reads -------------------------------------------------------------------------

enum class Getter { Bool, Long, Double, String };

struct ReadCase {
    const char* name;
    const char* key;
    std::optional<json> remote;
    Getter getter;
    std::string expected;  // the value read, as text
    RemoteConfigSource source;
    bool warns;
};

std::string Read(const RemoteConfigClient& rc, const char* key, Getter g,
                 RemoteConfigSource& source) {
    switch (g) {
        case Getter::Bool: {
            auto v = rc.GetBool(key);
            source = v.source;
            return v.value ? "true" : "false";
        }
        case Getter::Long: {
            auto v = rc.GetLong(key);
            source = v.source;
            return std::to_string(v.value);
        }
        case Getter::Double: {
            auto v = rc.GetDouble(key);
            source = v.source;
            return json(v.value).dump();
        }
        case Getter::String: {
            auto v = rc.GetString(key);
            source = v.source;
            return v.value;
        }
    }
    return {};
}

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class RemoteConfigReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RemoteConfigReads, ChecksTheTypeOfEveryValue) {
    const ReadCase& c = GetParam();
    FakeRemoteConfigClient rc;
    rc.SetDefaults(GameDefaults());
    if (c.remote) rc.serverValues[c.key] = *c.remote;
    rc.completeAtOnce = true;
    ASSERT_TRUE(rc.Fetch(0).value());
    ASSERT_TRUE(rc.Activate());

    engine::LogCapture log;
    RemoteConfigSource source{};
    EXPECT_EQ(Read(rc, c.key, c.getter, source), c.expected);
    EXPECT_EQ(source, c.source);
    EXPECT_EQ(log.Contains(kPrefix), c.warns) << log.text();
    if (c.warns) {
        EXPECT_TRUE(log.Contains(c.key));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RemoteConfigReads,
    ::testing::Values(ReadCase{"long", "SHOW_INTER_AT_LEVEL", json(7), Getter::Long, "7",
                               RemoteConfigSource::Remote, false},
                      ReadCase{"longFromText", "SHOW_INTER_AT_LEVEL", json("7"), Getter::Long, "1",
                               RemoteConfigSource::Default, true},
                      ReadCase{"longFromFraction", "SHOW_INTER_AT_LEVEL", json(2.5), Getter::Long,
                               "1", RemoteConfigSource::Default, true},
                      ReadCase{"longPastRange", "SHOW_INTER_AT_LEVEL",
                               json(18446744073709551615ull), Getter::Long, "1",
                               RemoteConfigSource::Default, true},
                      ReadCase{"longMissing", "SHOW_INTER_AT_LEVEL", std::nullopt, Getter::Long,
                               "1", RemoteConfigSource::Default, false},
                      ReadCase{"boolFromText", "FORCE_PLAY_BEGIN", json("false"), Getter::Bool,
                               "true", RemoteConfigSource::Default, true},
                      ReadCase{"boolFromNull", "FORCE_PLAY_BEGIN", json(nullptr), Getter::Bool,
                               "true", RemoteConfigSource::Default, true},
                      ReadCase{"bool", "FORCE_PLAY_BEGIN", json(false), Getter::Bool, "false",
                               RemoteConfigSource::Remote, false},
                      ReadCase{"doubleFromInteger", "RATIO", json(3), Getter::Double, "3.0",
                               RemoteConfigSource::Remote, false},
                      ReadCase{"stringFromNumber", "MAP_SORT_ORDER", json(12), Getter::String, "",
                               RemoteConfigSource::Default, true},
                      ReadCase{"string", "MAP_SORT_ORDER", json("1,2, boss1"), Getter::String,
                               "1,2, boss1", RemoteConfigSource::Remote, false},
                      ReadCase{"noDefaultNoRemote", "UNKNOWN_KEY", std::nullopt, Getter::String, "",
                               RemoteConfigSource::Static, false},
                      ReadCase{"readAsOtherTypeThanDefault", "FORCE_PLAY_BEGIN", std::nullopt,
                               Getter::Long, "0", RemoteConfigSource::Static, true},
                      ReadCase{"remoteOnly", "EXTRA", json(9), Getter::Long, "9",
                               RemoteConfigSource::Remote, false}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(RemoteConfig, FetchedValuesAreVisibleOnlyAfterActivate) {
    FakeRemoteConfigClient rc;
    rc.SetDefaults(GameDefaults());
    rc.serverValues = {{"SHOW_INTER_AT_LEVEL", 4}};
    bool callbackValue = false;
    auto task = rc.Fetch(0, [&](bool ok) { callbackValue = ok; });
    EXPECT_FALSE(task.done());
    rc.CompleteFetches();
    ASSERT_TRUE(task.done());
    EXPECT_TRUE(task.value());
    EXPECT_TRUE(callbackValue);
    EXPECT_EQ(rc.GetLong("SHOW_INTER_AT_LEVEL").value, 1) << "not activated yet";
    EXPECT_TRUE(rc.Activate());
    EXPECT_EQ(rc.GetLong("SHOW_INTER_AT_LEVEL").value, 4);
    EXPECT_FALSE(rc.Activate()) << "nothing new to activate";

    // A failed fetch changes nothing: the activated values stay.
    rc.fetchSucceeds = false;
    rc.serverValues = {{"SHOW_INTER_AT_LEVEL", 9}};
    auto failed = rc.Fetch(0);
    rc.CompleteFetches();
    EXPECT_FALSE(failed.value());
    EXPECT_FALSE(rc.Activate());
    EXPECT_EQ(rc.GetLong("SHOW_INTER_AT_LEVEL").value, 4);
}

// ---- desktop client ----------------------------------------------------------------------

class DesktopRemoteConfig : public ::testing::Test {
  protected:
    DesktopRemoteConfigDef Def() const {
        DesktopRemoteConfigDef def;
        def.source = m_source.string();
        def.dataDir = m_dir.path() / "data";
        def.clock = [this] { return m_now; };
        return def;
    }
    void Serve(const json& doc) const { WriteText(m_source, doc.dump()); }

    TempDir m_dir;
    std::filesystem::path m_source = m_dir.path() / "remote.json";
    double m_now = 1'700'000'000.0;
};

TEST_F(DesktopRemoteConfig, HonoursTheCacheLifetime) {
    Serve({{"SHOW_INTER_AT_LEVEL", 3}});
    DesktopRemoteConfigClient rc(Def());
    rc.SetDefaults(GameDefaults());
    EXPECT_EQ(rc.GetLong("SHOW_INTER_AT_LEVEL").source, RemoteConfigSource::Default);

    EXPECT_TRUE(Fetch(rc, 3600));
    EXPECT_EQ(rc.GetLong("SHOW_INTER_AT_LEVEL").value, 1) << "invisible until activated";
    EXPECT_TRUE(rc.Activate());
    EXPECT_EQ(rc.GetLong("SHOW_INTER_AT_LEVEL").value, 3);

    // Within the lifetime the source is not read again.
    Serve({{"SHOW_INTER_AT_LEVEL", 8}});
    m_now += 3599;
    EXPECT_TRUE(Fetch(rc, 3600));
    EXPECT_FALSE(rc.Activate());
    EXPECT_EQ(rc.GetLong("SHOW_INTER_AT_LEVEL").value, 3);

    // Past the lifetime, or with a lifetime of zero, it is.
    m_now += 2;
    EXPECT_TRUE(Fetch(rc, 3600));
    EXPECT_TRUE(rc.Activate());
    EXPECT_EQ(rc.GetLong("SHOW_INTER_AT_LEVEL").value, 8);
    Serve({{"SHOW_INTER_AT_LEVEL", 9}});
    EXPECT_TRUE(Fetch(rc, 0));
    EXPECT_TRUE(rc.Activate());
    EXPECT_EQ(rc.GetLong("SHOW_INTER_AT_LEVEL").value, 9);
}

// A headless frame first waits for worker results, then runs them: a fetch must stop
// counting as work once its result is queued, whatever kind of source it had.
TEST_F(DesktopRemoteConfig, AQueuedAnswerLeavesNothingForAFrameToWaitFor) {
    Serve({{"SHOW_INTER_AT_LEVEL", 3}});
    DesktopRemoteConfigClient fromFile(Def());
    auto read = fromFile.Fetch(0);
    EXPECT_TRUE(engine::MainThreadQueue::WaitForWork(std::chrono::seconds(10)));
    DesktopRemoteConfigClient none(DesktopRemoteConfigDef{});
    auto nothing = none.Fetch(0);
    EXPECT_TRUE(engine::MainThreadQueue::WaitForWork(std::chrono::milliseconds(0)));
    engine::MainThreadQueue::Drain();
    ASSERT_TRUE(read.done() && nothing.done());
    EXPECT_TRUE(read.value());
    EXPECT_FALSE(nothing.value());
}

TEST_F(DesktopRemoteConfig, KeepsActivatedValuesAndTheCacheForTheNextRun) {
    Serve({{"SHOW_ADS_BANNER", true}});
    {
        DesktopRemoteConfigClient rc(Def());
        ASSERT_TRUE(Fetch(rc, 0));
        ASSERT_TRUE(rc.Activate());
    }
    std::filesystem::remove(m_source);
    DesktopRemoteConfigClient next(Def());
    EXPECT_EQ(next.GetBool("SHOW_ADS_BANNER").source, RemoteConfigSource::Remote);
    EXPECT_TRUE(next.GetBool("SHOW_ADS_BANNER").value);
    EXPECT_TRUE(Fetch(next, 3600)) << "fresh cache: the missing source is not read";
    EXPECT_FALSE(Fetch(next, 0)) << "no cache allowed: the missing source fails";
    EXPECT_TRUE(next.GetBool("SHOW_ADS_BANNER").value) << "a failed fetch keeps the values";
}

TEST_F(DesktopRemoteConfig, FetchedButNotActivatedStaysPendingAcrossRuns) {
    Serve({{"SHOW_INTER_AT_LEVEL", 6}});
    {
        DesktopRemoteConfigClient rc(Def());
        ASSERT_TRUE(Fetch(rc, 0));
    }
    DesktopRemoteConfigClient next(Def());
    next.SetDefaults(GameDefaults());
    EXPECT_EQ(next.GetLong("SHOW_INTER_AT_LEVEL").value, 1);
    EXPECT_TRUE(next.Activate());
    EXPECT_EQ(next.GetLong("SHOW_INTER_AT_LEVEL").value, 6);
}

TEST_F(DesktopRemoteConfig, IgnoresADamagedCacheSafely) {
    std::filesystem::create_directories(m_dir.path() / "data");
    const auto cache = m_dir.path() / "data" / DesktopRemoteConfigClient::kCacheFileName;
    for (const std::string& damaged :
         {std::string("{\"format\":\"ballrun-remote-config-cache\",\"version\":1,\"act"),
          std::string("\x00\xff\x10garbage", 10),
          std::string(R"({"format":"ballrun-remote-config-cache","version":1,"source":3,)"
                      R"("fetchTime":"soon","pending":true,"fetched":[],"active":{"A":1}})"),
          // Well formed, but nested deeper than anything may be copied or walked safely.
          R"({"format":"ballrun-remote-config-cache","version":1,"source":"x","fetchTime":0,)"
          R"("pending":false,"fetched":{},"active":{"A":)" +
              std::string(200000, '[') + std::string(200000, ']') + "}}"}) {
        WriteText(cache, damaged);
        Serve({{"SHOW_INTER_AT_LEVEL", 5}});
        engine::LogCapture log;
        DesktopRemoteConfigClient rc(Def());
        rc.SetDefaults(GameDefaults());
        EXPECT_TRUE(log.Contains("damaged cache") || log.Contains("ignoring the cache"))
            << log.text();
        EXPECT_EQ(rc.GetLong("SHOW_INTER_AT_LEVEL").source, RemoteConfigSource::Default);
        EXPECT_EQ(rc.GetLong("A").source, RemoteConfigSource::Static);
        EXPECT_TRUE(Fetch(rc, 3600)) << "a damaged cache is not a fresh cache";
        EXPECT_TRUE(rc.Activate());
        EXPECT_EQ(rc.GetLong("SHOW_INTER_AT_LEVEL").value, 5);
        EXPECT_FALSE(json::parse(platform_test::ReadText(cache), nullptr, false).is_discarded())
            << "the next write replaces the damaged cache";
    }
}

TEST_F(DesktopRemoteConfig, BadSourcesFailWithoutTouchingTheValues) {
    Serve({{"SHOW_INTER_AT_LEVEL", 2}});
    DesktopRemoteConfigClient rc(Def());
    ASSERT_TRUE(Fetch(rc, 0));
    ASSERT_TRUE(rc.Activate());

    for (const std::string& text :
         {std::string("not json"), std::string("[1,2]"), std::string(2 * 1024 * 1024, ' ')}) {
        WriteText(m_source, text);
        EXPECT_FALSE(Fetch(rc, 0)) << text.substr(0, 10);
        EXPECT_FALSE(rc.Activate());
        EXPECT_EQ(rc.GetLong("SHOW_INTER_AT_LEVEL").value, 2);
    }

    DesktopRemoteConfigDef noSource = Def();
    noSource.source.clear();
    noSource.dataDir.clear();
    DesktopRemoteConfigClient none(noSource);
    EXPECT_FALSE(Fetch(none, 0));

    // Only http and https go to the network; a file address is a (missing) path.
    Serve({{"SHOW_INTER_AT_LEVEL", 4}});
    DesktopRemoteConfigDef fileUrl = Def();
    fileUrl.source = "file://" + m_source.string();
    fileUrl.dataDir.clear();
    DesktopRemoteConfigClient viaFileScheme(fileUrl);
    EXPECT_FALSE(Fetch(viaFileScheme, 0));
}

TEST(DesktopRemoteConfigUrl, AcceptsOnlyHttpAndHttps) {
    EXPECT_TRUE(DesktopRemoteConfigClient::IsHttpUrl("http://example.com/rc.json"));
    EXPECT_TRUE(DesktopRemoteConfigClient::IsHttpUrl("HTTPS://example.com"));
    EXPECT_FALSE(DesktopRemoteConfigClient::IsHttpUrl("https://"));
    EXPECT_FALSE(DesktopRemoteConfigClient::IsHttpUrl("ftp://example.com/rc.json"));
    EXPECT_FALSE(DesktopRemoteConfigClient::IsHttpUrl("file:///etc/passwd"));
    EXPECT_FALSE(DesktopRemoteConfigClient::IsHttpUrl("httpx://example.com"));
    EXPECT_FALSE(DesktopRemoteConfigClient::IsHttpUrl("/srv/http://x"));
}

// A one-connection HTTP server on the loopback interface; `reply` empty means it accepts
// and never answers.
class LoopbackServer {
  public:
    explicit LoopbackServer(std::string reply) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
            ::listen(m_fd, 1) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this, reply = std::move(reply)] {
            const int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0) return;
            char buf[4096];
            (void)::recv(c, buf, sizeof buf, 0);
            if (!reply.empty()) {
                (void)::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            } else {
                while (!m_stop)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ::close(c);
        });
    }
    ~LoopbackServer() {
        m_stop = true;
        if (m_fd >= 0) ::shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable()) m_thread.join();
        if (m_fd >= 0) ::close(m_fd);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/rc"; }
    int port() const { return m_port; }

  private:
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST(DesktopRemoteConfigHttp, FetchesOverHttpAndGivesUpAtTheTimeout) {
    const std::string body = R"({"SHOW_INTER_AT_LEVEL": 12})";
    LoopbackServer ok("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    ASSERT_NE(ok.port(), 0);
    DesktopRemoteConfigClient rc(DesktopRemoteConfigDef{ok.url(), {}, 5.0, {}});
    EXPECT_TRUE(Fetch(rc, 0));
    EXPECT_TRUE(rc.Activate());
    EXPECT_EQ(rc.GetLong("SHOW_INTER_AT_LEVEL").value, 12);

    LoopbackServer notFound("HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\n{}");
    DesktopRemoteConfigClient missing(DesktopRemoteConfigDef{notFound.url(), {}, 5.0, {}});
    EXPECT_FALSE(Fetch(missing, 0)) << "an error page is not a configuration";

    LoopbackServer silent("");
    DesktopRemoteConfigClient slow(DesktopRemoteConfigDef{silent.url(), {}, 0.3, {}});
    EXPECT_FALSE(Fetch(slow, 0));
}

TEST(DesktopRemoteConfigHttp, DestroyingWhileFetchingStillAnswers) {
    LoopbackServer silent("");
    engine::Task<bool> task;
    {
        DesktopRemoteConfigClient rc(DesktopRemoteConfigDef{silent.url(), {}, 0.3, {}});
        task = rc.Fetch(0);
    }
    ASSERT_TRUE(task.done());
    EXPECT_FALSE(task.value());
    PumpUntil([] { return engine::MainThreadQueue::pendingWork() == 0; });
}

}  // namespace
