// vrk-inspect FILE: prints a game data file's root value as an indented tree
// (records with their type and field names, lists, dynamic values), read
// through the engine's own reader and schema. The file is first walked whole,
// so a malformed one prints the reader's error and exits 1 before anything is
// printed; whatever the bytes, it never crashes. The printer is in
// RecordTree.h.
#include "RecordTree.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "vrk/io/VrkReader.h"
#include "vrk/io/VrkWalker.h"

#include <fstream>
#include <iostream>
#include <sstream>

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
    record_tree::Printer(reader, tree).root();
    std::cout << tree.str();
  } catch (const std::exception& e) {
    std::cerr << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
