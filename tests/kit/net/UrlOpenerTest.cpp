/*
 * Checks which addresses safeBrowserUrl refuses, how it rewrites those it accepts, and the percent
 * coding of single pieces of text. A refusal is an empty result, with the reason in a string the
 * caller may leave out. The last test replaces the current opener with one that records addresses,
 * so it can look at what was opened.
 */
#include "kit/net/UrlOpener.h"

#include <gtest/gtest.h>

namespace {

using kit::net::safeBrowserUrl;

TEST(SafeBrowserUrl, RefusesWhatIsNotAPlainWebAddress) {
  const char* const refused[] = {
      "ftp://example.com/file", "file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c", "example.com", "http://",
      "-http://example.com",    "http:/example.com",
  };
  for (const char* url : refused) EXPECT_FALSE(safeBrowserUrl(url)) << url;
  std::string why;
  EXPECT_FALSE(safeBrowserUrl("ftp://example.com", &why));
  EXPECT_NE(why.find("http"), std::string::npos);
}

TEST(SafeBrowserUrl, RefusesControlCharacters) {
  // The last address needs its length of 22, because the plain constructor would stop at the NUL
  // and test only the 20 characters before it.
  for (const std::string& url : {std::string("http://example.com/a\nb"), std::string("https://example.com/?q=\r"),
                                 std::string("http://example.com/\x7f"), std::string("http://ex\tample.com"),
                                 std::string("http://example.com/a\0b", 22)}) {
    std::string why;
    EXPECT_FALSE(safeBrowserUrl(url, &why)) << url;
    EXPECT_NE(why.find("control"), std::string::npos) << url;
  }
}

TEST(SafeBrowserUrl, EncodesTheQueryAndKeepsItsEscapes) {
  struct Case {
    const char* in;
    const char* out;
  };
  // An escape already present stays, so %20 does not become %2520, while a "%" that starts none
  // becomes %25. A "#" after the "?" turns into %23 and remains part of the query instead of
  // starting a fragment.
  const Case cases[] = {
      {"https://example.com/home?status=a%20b", "https://example.com/home?status=a%20b"},
      {"HTTP://example.com/", "HTTP://example.com/"},
      {"http://h/home?status=My score: 12! a %23CRISPR game",
       "http://h/home?status=My%20score:%2012!%20a%20%23CRISPR%20game"},
      {"http://h/p?x=\"<tag>\"&y=a|b", "http://h/p?x=%22%3Ctag%3E%22&y=a%7Cb"},
      {"http://h/p?a=#frag", "http://h/p?a=%23frag"},
      {"http://h/p?a=50%", "http://h/p?a=50%25"},
      {"http://h/p?a=\xC3\xA9", "http://h/p?a=%C3%A9"},
      {"http://h/a b", "http://h/a%20b"},
  };
  for (const auto& c : cases) {
    const auto got = safeBrowserUrl(c.in);
    ASSERT_TRUE(got) << c.in;
    EXPECT_EQ(*got, c.out) << c.in;
  }
}

TEST(PercentCoding, EncodesEverythingButUnreservedAndDecodesBack) {
  // Unlike safeBrowserUrl, which keeps the "&" and "=" that divide a query, this escapes them, as
  // suits a single value.
  EXPECT_EQ(kit::net::percentEncode("a b#c&d=e~f-g_h.i+/"), "a%20b%23c%26d%3De~f-g_h.i%2B%2F");
  EXPECT_EQ(kit::net::percentDecode("a%20b%2fc"), "a b/c");
  // A "%" that starts no escape stays, even at the very end.
  EXPECT_EQ(kit::net::percentDecode("100%"), "100%");
  EXPECT_EQ(kit::net::percentDecode("%2"), "%2");
  // The invalid %zz is copied as it is and decoding goes on after it, so %41 still becomes A.
  EXPECT_EQ(kit::net::percentDecode("%zz%41"), "%zzA");
}

TEST(UrlOpener, TheRecorderCanStandInForTheDesktop) {
  auto recorder = std::make_shared<kit::net::RecordingUrlOpener>();
  kit::net::UrlOpener::setCurrent(recorder);
  EXPECT_TRUE(kit::net::UrlOpener::current().open("https://example.com/"));
  ASSERT_EQ(recorder->opened.size(), 1u);
  EXPECT_EQ(recorder->opened[0], "https://example.com/");
  // The current opener is static and would outlast this test, so the recorder is taken out again.
  kit::net::UrlOpener::setCurrent(nullptr);
}

}  // namespace
