// vrk-inspect's tree printer: text from the file is printed escaped, so it
// cannot forge a line of the tree, and record addresses near the top of the
// 32-bit range wrap as the reader's do (the sanitizer build checks that no
// sum overflows).
#include "record-tree/RecordTree.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "vrk/VrkTestBytes.h"
#include "vrk/io/VrkWalker.h"
#include "vrk/io/VrkWriter.h"

namespace {

namespace r = quorvel::io::vrk;
using namespace std::string_literals;

// Walks the whole file before printing it, then splits the output at newlines, so a raw newline
// let through from a stored string would show up as an extra line.
std::vector<std::string> printed(const vrk::io::Bytes& bytes) {
    vrk::io::VrkReader reader(r::Typedefs::get(), false, true);
    reader.readData(bytes);
    vrk::io::VrkWalker(reader).walkRoot();
    std::ostringstream out;
    record_tree::Printer(reader, out).root();
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Checks each string twice: through quoted() alone, then as the name of a record written, read
// back and printed.
TEST(RecordTree, StringsArePrintedQuotedAndEscaped) {
    const struct {
        std::string stored, shown;
    } rows[] = {
        {"Plain", R"("Plain")"},
        {"Evil\"\nroot: VrkGame", R"("Evil\"\nroot: VrkGame")"},
        {"back\\slash", R"("back\\slash")"},
        {"tab\tcr\rnul\0bell\x07"
         "del\x7f"s,
         R"("tab\tcr\rnul\x00bell\x07del\x7f")"},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        EXPECT_EQ(record_tree::quoted(row.stored), row.shown);
        vrk::io::VrkWriter out(r::Typedefs::get());
        auto music = std::make_shared<r::VrkMusic>(&out);
        // The record needs its block in the writer before a setter has a place to write to.
        music->allocateNew();
        music->setName(row.stored);
        out.setRoot(runtime::Dynamic(music));
        const auto lines = printed(out.finish());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "root: VrkMusic");
        int roots = 0;
        bool named = false;
        for (const auto& line : lines) {
            // rfind with position 0 matches only at the start of the line, so this counts lines at
            // the left margin. Printed raw, the second row's name would add "root: VrkGame" and
            // make the count 2.
            roots += line.rfind("root:", 0) == 0;
            named = named || line == "  name: " + row.shown;
        }
        EXPECT_EQ(roots, 1) << "a name made a line of its own";
        EXPECT_TRUE(named);
    }
}

TEST(RecordTree, ARecordNearTheTopOfTheAddressRangeReadsZeros) {
    vrk::io::VrkWriter out(r::Typedefs::get());
    auto music = std::make_shared<r::VrkMusic>(&out);
    music->allocateNew();
    music->setName("theme"), music->setId(5);
    auto list = std::make_shared<vrk::io::VrkDynamicList>(&out);
    list->allocateNew(1);
    // Taken before writeObject, which moves the list on to its next element.
    const int32_t slot = list->getElementAddress();
    list->writeObject(runtime::Dynamic(music));
    out.setRoot(runtime::Dynamic(list));
    auto bytes = out.finish();
    // A dynamic slot holds the typecode in its first four bytes and the payload in the next four.
    // Only the payload, here the record's address, is replaced, so the element still prints as a
    // VrkMusic. From 0x7FFFFFFF, adding a field offset of 4 gives 0x80000003, past the signed
    // 32-bit range.
    vrktest::putInt(bytes, size_t(slot) + 4, 0x7FFFFFFF);
    const auto lines = printed(bytes);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "  [0]: VrkMusic");
    bool id = false;
    // The id was stored as 5, so a 0 here shows that the field was read at the patched address.
    for (const auto& line : lines) id = id || line == "    id: 0";
    EXPECT_TRUE(id);
}

}  // namespace
