#include "update/http_response.h"

#include <gtest/gtest.h>

namespace zl {
namespace {

TEST(Url, TakesHostPortAndPathApartAndNeverKeepsTheUserInformation) {
  UrlParts url;
  ASSERT_TRUE(splitUrl("http://anna:secret@update.example:8080/lingotak/Lingotak.upd?v=2", url));
  EXPECT_EQ(url.host, "update.example");
  EXPECT_EQ(url.port, 8080);
  EXPECT_EQ(url.path, "lingotak/Lingotak.upd?v=2");
  ASSERT_TRUE(splitUrl("http://update.example", url));
  EXPECT_EQ(url.port, 80);
  EXPECT_EQ(url.path, "");
  // An "@" in the path is not user information.
  ASSERT_TRUE(splitUrl("http://update.example/a@b", url));
  EXPECT_EQ(url.host, "update.example");

  for (const char* bad : {"update.example/Lingotak.upd", "http:///Lingotak.upd", "http://anna@:80/x", "http://h:0/x",
                          "http://h:65536/x", "http://h:8o/x", "http://h/a b", "http://h/a\r\nX-Injected: 1"})
    EXPECT_FALSE(splitUrl(bad, url)) << bad;
}

TEST(Url, TheRequestNamesThePortOnlyWhenItIsNot80) {
  UrlParts url;
  ASSERT_TRUE(splitUrl("http://update.example:80/Lingotak.upd", url));
  EXPECT_EQ(requestFor(url),
            "GET /Lingotak.upd HTTP/1.1\r\nAccept: */*\r\nHost: update.example\r\nConnection: close\r\n\r\n");
  ASSERT_TRUE(splitUrl("http://127.0.0.1:8080", url));
  EXPECT_EQ(requestFor(url), "GET / HTTP/1.1\r\nAccept: */*\r\nHost: 127.0.0.1:8080\r\nConnection: close\r\n\r\n");
}

ResponseHead head(std::string_view bytes) { return readResponseHead(bytes, 16384, 1'000'000'000); }

TEST(ResponseHead, TakesOnly200And302FromTheStatusLinesCodeField) {
  EXPECT_EQ(head("HTTP/1.1 200 OK\r\n\r\n").outcome, HeadOutcome::Accepted);
  EXPECT_EQ(head("HTTP/1.0 302 Found\r\n\r\n").outcome, HeadOutcome::Accepted);
  EXPECT_EQ(head("HTTP/1.1 200\r\n\r\n").outcome, HeadOutcome::Accepted);
  // Regression: "200" anywhere in the line was taken.
  EXPECT_EQ(head("HTTP/1.1 404 Not 200\r\n\r\n").outcome, HeadOutcome::Refused);
  EXPECT_EQ(head("HTTP/1.1 2000 OK\r\n\r\n").outcome, HeadOutcome::Refused);
  EXPECT_EQ(head("XTTP/1.1 200 OK\r\n\r\n").outcome, HeadOutcome::Refused);
  // Refused as soon as the status line is whole, without waiting for more.
  EXPECT_EQ(head("HTTP/1.1 404 Not Found\r\nConn").outcome, HeadOutcome::Refused);
}

TEST(ResponseHead, FindsTheBodyAndHowItIsFramed) {
  const std::string_view bytes = "HTTP/1.1 200 OK\r\nCONTENT-LENGTH:\t12 \r\nTransfer-Encoding: chunked\r\n\r\nbody";
  const ResponseHead withLength = head(bytes);
  EXPECT_EQ(withLength.outcome, HeadOutcome::Accepted);
  EXPECT_EQ(bytes.substr(withLength.size), "body");
  EXPECT_EQ(withLength.framing, BodyFraming::Length);  // the length wins over the chunks
  EXPECT_EQ(withLength.length, 12u);
  EXPECT_EQ(head("HTTP/1.1 200 OK\nTransfer-Encoding: gzip, Chunked\n\n").framing, BodyFraming::Chunked);
  EXPECT_EQ(head("HTTP/1.1 200 OK\r\nServer: x\r\n\r\n").framing, BodyFraming::UntilClose);
}

TEST(ResponseHead, WaitsForTheWholeHeadUpToItsLimit) {
  EXPECT_EQ(head("HTTP/1.1 200 OK\r\nContent-Le").outcome, HeadOutcome::Incomplete);
  // The line feed of the last line end may still be on the way.
  EXPECT_EQ(head("HTTP/1.1 200 OK\r\n\r").outcome, HeadOutcome::Incomplete);
  const std::string longHead = "HTTP/1.1 200 OK\r\nX-Filler: " + std::string(16384, 'x') + "\r\n\r\n";
  EXPECT_EQ(head(std::string_view(longHead).substr(0, 16383)).outcome, HeadOutcome::Incomplete);
  EXPECT_EQ(head(longHead).outcome, HeadOutcome::TooLarge);
}

TEST(ResponseHead, RefusesAnAbsurdLength) {
  for (const char* length : {"-5", "", "12abc", "0x10", "1 2"})
    EXPECT_EQ(head("HTTP/1.1 200 OK\r\nContent-Length: " + std::string(length) + "\r\n\r\n").outcome,
              HeadOutcome::Refused)
        << length;
  for (const char* length : {"1000000001", "99999999999999999999999"})
    EXPECT_EQ(head("HTTP/1.1 200 OK\r\nContent-Length: " + std::string(length) + "\r\n\r\n").outcome,
              HeadOutcome::TooLarge)
        << length;
  EXPECT_EQ(head("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n").outcome, HeadOutcome::Refused);
  EXPECT_EQ(head("HTTP/1.1 200 OK\r\nContent-Length: 1000000000\r\n\r\n").length, 1'000'000'000u);
}

// Decodes `body` cut into blocks of `block` bytes.
ChunkedDecoder::State decode(std::string_view body, std::size_t block, std::string& data,
                             std::uint64_t maxBody = 1000) {
  ChunkedDecoder decoder(maxBody);
  ChunkedDecoder::State state = ChunkedDecoder::State::More;
  data.clear();
  for (std::size_t at = 0; at < body.size() && state == ChunkedDecoder::State::More; at += block) {
    std::string_view input = body.substr(at, block);
    while (state == ChunkedDecoder::State::More && !input.empty()) {
      std::string_view piece;
      state = decoder.next(input, piece);
      data.append(piece);
    }
  }
  return state;
}

TEST(ChunkedBody, GivesTheChunksDataWhereverTheBlocksEnd) {
  const std::string_view body = "5;name=value\r\nHallo\r\nA\r\n, Welt! 12\r\n0\r\nTrailer: x\r\n\r\n";
  for (std::size_t block = 1; block <= body.size(); ++block) {
    std::string data;
    EXPECT_EQ(decode(body, block, data), ChunkedDecoder::State::Done) << block;
    EXPECT_EQ(data, "Hallo, Welt! 12") << block;
  }
}

TEST(ChunkedBody, IsUnfinishedWithoutItsLastChunkAndInvalidWhenBroken) {
  std::string data;
  EXPECT_EQ(decode("5\r\nHallo\r\n", 4, data), ChunkedDecoder::State::More);
  EXPECT_EQ(decode("5\r\nHal", 4, data), ChunkedDecoder::State::More);
  EXPECT_EQ(decode("5\r\nHalloX\r\n0\r\n\r\n", 4, data), ChunkedDecoder::State::Invalid);
  EXPECT_EQ(decode("\r\n0\r\n\r\n", 4, data), ChunkedDecoder::State::Invalid);
  EXPECT_EQ(decode("-5\r\nHallo\r\n0\r\n\r\n", 4, data), ChunkedDecoder::State::Invalid);
  EXPECT_EQ(decode("3e9\r\n", 4, data), ChunkedDecoder::State::TooLarge);  // over the body's limit
  EXPECT_EQ(decode("3e8\r\n" + std::string(1000, 'x') + "\r\n1\r\n", 64, data), ChunkedDecoder::State::TooLarge);
  EXPECT_EQ(decode("1;" + std::string(2000, 'x'), 64, data), ChunkedDecoder::State::Invalid);
}

}  // namespace
}  // namespace zl
