// Shader documents: the fragment and optional vertex programs come out with
// their text whole (CDATA included), and a document the pass cannot use is
// a text error naming the file.
#include <gtest/gtest.h>

#include "kit/gl/ShaderFile.h"
#include "support/ErrorText.h"

namespace {

using kit::ShaderFile;

TEST(ShaderFileTest, ReadsBothProgramsWithTheirTextWhole) {
  const auto file = ShaderFile::parse(R"(<?xml version="1.0"?>
<shader>
  <vertex>void main() { gl_Position = vec4(0.0); }</vertex>
  <fragment><![CDATA[void main() { if (1 < 2 && true) gl_FragColor = vec4(1.0); }]]></fragment>
</shader>)",
                                      "wave.glslx");
  ASSERT_TRUE(file.vertex.has_value());
  EXPECT_EQ(*file.vertex, "void main() { gl_Position = vec4(0.0); }");
  EXPECT_EQ(file.fragment, "void main() { if (1 < 2 && true) gl_FragColor = vec4(1.0); }");
}

TEST(ShaderFileTest, TheVertexProgramIsOptional) {
  const auto file = ShaderFile::parse("<s><fragment>void main() {}</fragment></s>", "f.glslx");
  EXPECT_FALSE(file.vertex.has_value());
  EXPECT_EQ(file.fragment, "void main() {}");
}

TEST(ShaderFileTest, UnusableDocumentsAreTextErrorsNamingTheFile) {
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {"<s><vertex>void main() {}</vertex></s>", "no fragment element"},
      {"<s><fragment>void main() {}</s>", "not well-formed XML"},
      {"", "not well-formed XML"},
  };
  for (const auto& c : cases) {
    const std::string error = testing_support::errorOf([&] { ShaderFile::parse(c.text, "bad.glslx"); });
    EXPECT_NE(error.find("bad.glslx"), std::string::npos) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
  }
}

}  // namespace
