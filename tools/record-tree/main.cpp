// vrk-inspect FILE: prints a game data file's root value as an indented tree
// (records with their type and field names, lists, dynamic values), read
// through the engine's own reader and schema. The file is first walked whole,
// so a malformed one prints the reader's error and exits 1 before anything is
// printed; whatever the bytes, it never crashes.
#include "com/quorvel/io/vrk/Typedefs.h"
#include "vrk/io/VrkLists.h"
#include "vrk/io/VrkReader.h"
#include "vrk/io/VrkWalker.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

using vrk::core::VrkTypes;

class Printer {
public:
    Printer(vrk::io::VrkReader& reader, std::ostream& out) : reader_(reader), out_(out) {}
    void root() { slot(16, 0, "root"); }

private:
    void line(int depth, const std::string& label, const std::string& text) {
        out_ << std::string(2 * static_cast<std::size_t>(depth), ' ') << label << ": " << text << "\n";
    }

    void slot(int32_t address, int depth, const std::string& label) {
        const vrk::core::VrkType* type = reader_.readTypecode(address);
        int32_t payload = address + 4;
        if (type == VrkTypes::LIST) {
            int32_t block = reader_.readInt(payload);
            if (block == 0) line(depth, label, "null");
            else list(block, depth, label);
            return;
        }
        if (const vrk::core::ComposedType* composed = type->asComposed()) {
            line(depth, label, composed->getName());
            record(*composed, reader_.readInt(payload), depth + 1);
            return;
        }
        element(type, payload, depth, label);
    }

    void list(int32_t address, int depth, const std::string& label) {
        vrk::io::VrkListBase view(&reader_, nullptr);
        view.setAddress(address);
        line(depth, label, "list of " + std::to_string(view.length()) + " " + view.getType()->getName());
        for (int32_t i = 0; i < view.length(); ++i)
            element(view.getType(), view.getElementAddress() + i * view.elementSize, depth + 1, "[" + std::to_string(i) + "]");
    }

    void element(const vrk::core::VrkType* type, int32_t address, int depth, const std::string& label) {
        if (type == VrkTypes::BOOLEAN) {
            line(depth, label, reader_.readBool(address) ? "true" : "false");
        } else if (type == VrkTypes::INTEGER) {
            line(depth, label, std::to_string(reader_.readInt(address)));
        } else if (type == VrkTypes::FLOAT) {
            std::ostringstream s;
            s << reader_.readFloat(address);
            line(depth, label, s.str());
        } else if (type == VrkTypes::STRING) {
            line(depth, label, "\"" + reader_.readString(address) + "\"");
        } else if (type == VrkTypes::LIST) {
            int32_t block = reader_.readInt(address);
            if (block == 0) line(depth, label, "empty list");
            else list(block, depth, label);
        } else if (type == VrkTypes::DYNAMIC) {
            slot(address, depth, label);
        } else if (const vrk::core::ComposedType* composed = type->asComposed()) {
            line(depth, label, composed->getName());
            record(*composed, address, depth + 1);
        }
    }

    void record(const vrk::core::ComposedType& type, int32_t address, int depth) {
        if (const vrk::core::ComposedType* parent = type.getParent()) record(*parent, address, depth);
        for (const auto& field : type.getFields())
            if (field->getType()) element(field->getType(), address + field->getAddress(), depth, field->getName());
    }

    vrk::io::VrkReader& reader_;
    std::ostream& out_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vrk-inspect FILE\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot be opened\n";
        return 1;
    }
    vrk::io::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        vrk::io::VrkReader reader(quorvel::io::vrk::Typedefs::get(), false, false);
        reader.readData(std::move(bytes));
        // The walk checks every value (bounds, typecodes, cycles, depth) first.
        vrk::io::VrkWalker(reader).walkRoot();
        std::ostringstream tree;
        Printer(reader, tree).root();
        std::cout << tree.str();
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
