#include "update/http_download.h"

#include <gtest/gtest.h>

#include <chrono>

#include "test_support/fake_platform.h"
#include "test_support/local_server.h"

namespace zl {
namespace {

using Step = LocalServer::Step;
using Clock = std::chrono::steady_clock;

class Download : public ::testing::Test {
 protected:
  Download() {
    limits.blockMilliseconds = 1000;
    limits.silenceMilliseconds = 300;
  }
  bool download(const std::string& path = "/Lingotak.upd") {
    return httpDownloadToFile(network, files, server.url(path), target, limits);
  }
  bool fileExists() { return files.status(target).exists; }

  LocalServer server;
  PosixNetwork network;
  FaultyFileSystem files;
  TempFolder folder;
  std::string target = folder / "zelvo-lingotak.upd";
  DownloadLimits limits;
};

TEST_F(Download, WritesTheBodyOfEachFraming) {
  const std::string body = std::string(5000, 'a') + "\r\n\r\n" + std::string(3000, 'b');
  const struct {
    const char* name;
    std::vector<Step> reply;
    std::string body;
  } cases[] = {
      {"length", {{"HTTP/1.1 200 OK\r\nContent-Length: 8004\r\n\r\n" + body}}, body},
      {"length 0", {{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}}, ""},
      {"two chunks",
       {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1f40\r\n" + body.substr(0, 8000) + "\r\n"},
        {"4\r\nbbbb\r\n0\r\n\r\n"}},
       body.substr(0, 8000) + "bbbb"},
      {"302 with a page", {{"HTTP/1.1 302 Found\r\nContent-Length: 13\r\n\r\n<html></html>"}}, "<html></html>"},
      {"head in pieces",
       {{"HTTP/1.1 20", 1, 50}, {"0 OK\r\nContent-", 1, 50}, {"Length: 3\r\n\r", 1, 50}, {"\nabc"}},
       "abc"},
  };
  for (const auto& c : cases) {
    server.reply("/Lingotak.upd", c.reply);
    EXPECT_TRUE(download()) << c.name;
    EXPECT_EQ(readBytes(target), c.body) << c.name;
  }
}

TEST_F(Download, WithoutLengthTheBodyEndsWhenTheServerCloses) {
  server.reply("/Lingotak.upd", {{"HTTP/1.1 200 OK\r\n\r\nfirst ", 1, 100}, {"second", 1, 200}});
  limits.silenceMilliseconds = 1000;
  const Clock::time_point start = Clock::now();
  EXPECT_TRUE(download());
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(900));  // at the close, not a second later
  EXPECT_EQ(readBytes(target), "first second");

  // A server that falls silent without closing ends the body too.
  server.reply("/Lingotak.upd", {{"HTTP/1.1 200 OK\r\n\r\nall there is", 1, -1}});
  limits.silenceMilliseconds = 300;
  EXPECT_TRUE(download());
  EXPECT_EQ(readBytes(target), "all there is");
}

TEST_F(Download, FailsWithoutLeavingAFile) {
  const struct {
    const char* name;
    std::vector<Step> reply;
  } cases[] = {
      {"404", {{"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot here!"}}},
      {"absurd length", {{"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nabc"}}},
      {"length cut short", {{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"}}},
      {"chunks cut short", {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n"}}},
      {"broken chunks", {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nxyz\r\nabc\r\n0\r\n\r\n"}}},
      {"head over 16 KiB", {{"HTTP/1.1 200 OK\r\n"}, {"X-Filler: " + std::string(1000, 'x') + "\r\n", 17}}},
      {"stalls in the body", {{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", 1, -1}}},
      {"accepts and says nothing", {{"", 1, -1}}},
      {"closes at once", {}},
  };
  for (const auto& c : cases) {
    server.reply("/Lingotak.upd", c.reply);
    EXPECT_FALSE(download()) << c.name;
    EXPECT_FALSE(fileExists()) << c.name;
  }
}

TEST_F(Download, AServerThatDripsIsCutOffByTheOverallLimit) {
  std::vector<Step> drip{{"HTTP/1.1 200 OK\r\n\r\n"}};
  drip.insert(drip.end(), 100, {"x", 1, 20});  // never silent for long
  server.reply("/Lingotak.upd", drip);
  limits.totalMilliseconds = 400;
  const Clock::time_point start = Clock::now();
  EXPECT_FALSE(download());
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_FALSE(fileExists());
}

TEST_F(Download, AFullDiskFailsTheDownload) {
  server.reply("/Lingotak.upd", {{"HTTP/1.1 200 OK\r\nContent-Length: 200000\r\n\r\n" + std::string(200000, 'x')}});
  files.bytesBeforeDiskFull = 100000;
  EXPECT_FALSE(download());
  EXPECT_FALSE(fileExists());
}

TEST_F(Download, SendsExactlyTheRequestAndNoUserInformation) {
  server.reply("/lingotak/Lingotak.upd", {{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}});
  const std::string port = std::to_string(server.port());
  EXPECT_TRUE(httpDownloadToFile(network, files, "http://anna:geheim@127.0.0.1:" + port + "/lingotak/Lingotak.upd",
                                 target, limits));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0], "GET /lingotak/Lingotak.upd HTTP/1.1\r\nAccept: */*\r\nHost: 127.0.0.1:" + port +
                                      "\r\nConnection: close\r\n\r\n");
}

}  // namespace
}  // namespace zl
