#include "update/http_download.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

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
  DownloadOutcome download(const std::string& url) {
    const std::unique_ptr<OutputFile> file = files.createOutputFile(target, ExistingFile::Replace);
    EXPECT_TRUE(file);
    return file ? httpDownloadToFile(network, url, *file, limits) : DownloadOutcome::CannotWrite;
  }
  DownloadOutcome download() { return download(server.url("/Lingotak.upd")); }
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
    EXPECT_EQ(download(), DownloadOutcome::Done) << c.name;
    EXPECT_EQ(readBytes(target), c.body) << c.name;
  }
}

TEST_F(Download, WithoutLengthTheBodyEndsWhenTheServerCloses) {
  server.reply("/Lingotak.upd", {{"HTTP/1.1 200 OK\r\n\r\nfirst ", 1, 100}, {"second", 1, 200}});
  limits.silenceMilliseconds = 1000;
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(download(), DownloadOutcome::Done);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(900));  // at the close, not a second later
  EXPECT_EQ(readBytes(target), "first second");

  // A server that falls silent without closing ends the body too, and
  // the caller learns that it ended so.
  server.reply("/Lingotak.upd", {{"HTTP/1.1 200 OK\r\n\r\nall there is", 1, -1}});
  limits.silenceMilliseconds = 300;
  EXPECT_EQ(download(), DownloadOutcome::DoneBySilence);
  EXPECT_EQ(readBytes(target), "all there is");
}

// Regression: every failure was the same "false", so the user was told
// "no connection" for a full disk or a server that refused the file.
TEST_F(Download, EachFailureSaysWhyAndLeavesNoFile) {
  const std::string body(200000, 'x');
  const std::string served = "HTTP/1.1 200 OK\r\nContent-Length: 200000\r\n\r\n" + body;
  const struct {
    const char* name;
    std::vector<Step> reply;
    DownloadOutcome outcome;
    std::function<void(FaultyFileSystem&)> fault = {};
  } cases[] = {
      {"404", {{"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot here!"}}, DownloadOutcome::Refused},
      {"not HTTP", {{"SSH-2.0-OpenSSH_9.2\r\n\r\n"}}, DownloadOutcome::Refused},
      {"absurd length", {{"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nabc"}}, DownloadOutcome::Refused},
      {"length cut short", {{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"}}, DownloadOutcome::CutShort},
      {"chunks cut short",
       {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n"}},
       DownloadOutcome::CutShort},
      {"broken chunks",
       {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nxyz\r\nabc\r\n0\r\n\r\n"}},
       DownloadOutcome::CutShort},
      {"closes at once", {}, DownloadOutcome::CutShort},
      {"head over 16 KiB",
       {{"HTTP/1.1 200 OK\r\n"}, {"X-Filler: " + std::string(1000, 'x') + "\r\n", 17}},
       DownloadOutcome::TooLarge},
      {"length over 1 GB", {{"HTTP/1.1 200 OK\r\nContent-Length: 1000000001\r\n\r\n"}}, DownloadOutcome::TooLarge},
      {"chunk over 1 GB",
       {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3B9ACA01\r\nabc"}},
       DownloadOutcome::TooLarge},
      {"stalls in the body", {{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", 1, -1}}, DownloadOutcome::TooSlow},
      {"accepts and says nothing", {{"", 1, -1}}, DownloadOutcome::TooSlow},
      {"disk full", {{served}}, DownloadOutcome::DiskFull, [](FaultyFileSystem& f) { f.bytesBeforeDiskFull = 100000; }},
      {"disk full at the end",
       {{served}},
       DownloadOutcome::DiskFull,
       [](FaultyFileSystem& f) { f.bytesBeforeDiskFull = 199999; }},
      {"I/O error at the end",
       {{served}},
       DownloadOutcome::CannotWrite,
       [](FaultyFileSystem& f) { f.failSync = true; }},
  };
  for (const auto& c : cases) {
    server.reply("/Lingotak.upd", c.reply);
    if (c.fault) c.fault(files);
    EXPECT_EQ(download(), c.outcome) << c.name;
    EXPECT_FALSE(fileExists()) << c.name;
    files.bytesBeforeDiskFull = -1;
    files.failSync = false;
  }
  EXPECT_EQ(download("http://127.0.0.1:1/Lingotak.upd"), DownloadOutcome::NoConnection);  // nobody listens
  EXPECT_EQ(download("http:///Lingotak.upd"), DownloadOutcome::NoConnection);
}

TEST_F(Download, AServerThatDripsIsCutOffByTheOverallLimit) {
  std::vector<Step> drip{{"HTTP/1.1 200 OK\r\n\r\n"}};
  drip.insert(drip.end(), 100, {"x", 1, 20});  // never silent for long
  server.reply("/Lingotak.upd", drip);
  limits.totalMilliseconds = 400;
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(download(), DownloadOutcome::TooSlow);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_FALSE(fileExists());
}

TEST_F(Download, SendsExactlyTheRequestAndNoUserInformation) {
  server.reply("/Lingotak.upd", {{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}});
  const std::string port = std::to_string(server.port());
  EXPECT_EQ(download("http://anna:geheim@127.0.0.1:" + port + "/Lingotak.upd"), DownloadOutcome::Done);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0],
            "GET /Lingotak.upd HTTP/1.1\r\nAccept: */*\r\nHost: 127.0.0.1:" + port + "\r\nConnection: close\r\n\r\n");
}

// A server on a clock of its own: after the head, it sends one piece of
// the body every second of that clock, which moves only as the download
// waits. No real time passes.
class DrippingNetwork : public Network {
 public:
  DrippingNetwork(std::size_t pieceSize, std::size_t pieces) {
    const std::string body(pieceSize * pieces, 'x');
    pieces_.push_back("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n");
    for (std::size_t at = 0; at < body.size(); at += pieceSize) pieces_.push_back(body.substr(at, pieceSize));
  }
  bool ready() override { return true; }
  std::int64_t now() override { return clock_; }
  std::unique_ptr<Connection> connect(const std::string&, std::uint16_t, std::int64_t) override {
    return std::make_unique<Drip>(*this);
  }

 private:
  class Drip : public Connection {
   public:
    explicit Drip(DrippingNetwork& network) : network_(network) {}
    bool sendAll(std::string_view, std::int64_t) override { return true; }
    Received receive(char* buffer, std::size_t capacity, std::size_t& size, std::int64_t deadline) override {
      size = 0;
      std::int64_t& clock = network_.clock_;
      if (next_ == network_.pieces_.size()) return Received::Closed;
      if (due_ > deadline) {
        clock = std::max(clock, deadline);
        return Received::TimedOut;
      }
      clock = std::max(clock, due_);
      const std::string& piece = network_.pieces_[next_++];
      size = std::min(capacity, piece.size());  // the test's pieces fit
      piece.copy(buffer, size);
      due_ = clock + 1000;
      return Received::Data;
    }

   private:
    DrippingNetwork& network_;
    std::size_t next_ = 0;
    std::int64_t due_ = 0;
  };

  std::vector<std::string> pieces_;
  std::int64_t clock_ = 0;
};

// Regression: one byte a second kept a download going for ten minutes, and
// the window could neither repaint nor be closed meanwhile.
TEST(SlowDownload, IsGivenUpBelow1KBIn30SecondsAndAsksTheCallerWhileItWaits) {
  const struct {
    const char* name;
    std::size_t pieceSize, pieces;
    int stopAtCall;  // the caller wants it stopped at this call (-1: never)
    DownloadOutcome outcome;
    std::int64_t endsBy;  // on the network's clock
  } cases[] = {
      {"1 byte a second", 1, 100, -1, DownloadOutcome::TooSlow, 30'000},
      {"35 bytes a second", 35, 100, -1, DownloadOutcome::Done, 100'000},
      {"stopped by the caller", 35, 100, 5, DownloadOutcome::Stopped, 1'000},
  };
  for (const auto& c : cases) {
    DrippingNetwork network(c.pieceSize, c.pieces);
    BodyText body;
    int calls = 0;
    const DownloadOutcome outcome =
        httpDownloadToFile(network, "http://update.example/Lingotak.upd", body, {},
                           [&](std::uint64_t, std::uint64_t) { return calls++ != c.stopAtCall; });
    EXPECT_EQ(outcome, c.outcome) << c.name;
    EXPECT_LE(network.now(), c.endsBy) << c.name;
    if (c.stopAtCall < 0) {
      EXPECT_GE(calls, static_cast<int>(network.now() / 100)) << c.name;  // every 100 ms
    }
  }
}

}  // namespace
}  // namespace zl
