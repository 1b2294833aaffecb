/*
 * Wraps a synthetic 5032557-byte image with elf_file::wrap and compares the result with offsets
 * worked out by hand: headers, padding, image, symbol table, string tables, section headers. The
 * same bytes then go to readelf, whose report must show the same facts. The image and the wrapped
 * file are built before the fixture's first test and shared by its tests, which just read them. A
 * test outside the fixture covers how other sizes round up to whole words.
 */
#include "tools/mkimage/elf_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kExampleSize = 5032557;
// Where the symbol table starts: 0x1000 + 5032557 is 0x4cda6d, rounded up to a multiple of 4. The
// image's length is not a multiple of 4, so there is padding to check.
constexpr uint32_t kT = 0x4cda70;

// 13 is odd, so the bytes run through all 256 values before they repeat, and a copy shifted by a
// few bytes does not compare equal.
std::vector<uint8_t> image_of(uint32_t size) {
  std::vector<uint8_t> image(size);
  for (uint32_t i = 0; i < size; ++i) image[i] = static_cast<uint8_t>(i * 13 + 1);
  return image;
}

// Reads up to 4 bytes, most significant first. at() throws past the end, so a file that is too
// short fails the test instead of yielding stray memory.
uint32_t be(const std::vector<uint8_t>& f, uint32_t at, int width) {
  uint32_t v = 0;
  for (int i = 0; i < width; ++i) v = v << 8 | f.at(at + i);
  return v;
}

bool all_zero(const std::vector<uint8_t>& f, uint32_t from, uint32_t to) {
  for (uint32_t i = from; i < to; ++i) {
    if (f[i] != 0) return false;
  }
  return true;
}

struct Field {
  uint32_t offset;
  int width;
  uint32_t value;
  const char* what;
};

void expect_fields(const std::vector<uint8_t>& f, std::initializer_list<Field> fields) {
  for (const Field& field : fields) {
    EXPECT_EQ(be(f, field.offset, field.width), field.value) << field.what << " at " << field.offset;
  }
}

// Five megabytes are built once for the suite, not once per test, so a test that altered either
// vector would change what later ones see.
class ExampleElf : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    image_ = new std::vector<uint8_t>(image_of(kExampleSize));
    file_ = new std::vector<uint8_t>(elf_file::wrap(*image_));
  }
  static void TearDownTestSuite() {
    delete image_;
    delete file_;
  }
  static std::vector<uint8_t>* image_;
  static std::vector<uint8_t>* file_;
};
std::vector<uint8_t>* ExampleElf::image_ = nullptr;
std::vector<uint8_t>* ExampleElf::file_ = nullptr;

TEST_F(ExampleElf, LayoutOfTheFile) {
  const std::vector<uint8_t>& f = *file_;
  // The checks below index and iterate without bounds checks, so a wrong size has to stop the test
  // here. The sum is kT + 96 bytes of symbols + 81 and 33 of names + 2 of padding + 5 * 40 of
  // section headers.
  ASSERT_EQ(f.size(), 5037068u);
  // The 52-byte ELF header and one 32-byte program header end at 84.
  EXPECT_TRUE(all_zero(f, 84, 0x1000));
  EXPECT_TRUE(std::equal(image_->begin(), image_->end(), f.begin() + 0x1000));
  EXPECT_TRUE(all_zero(f, 0x1000 + kExampleSize, kT));
  // The explicit lengths keep the NULs inside the literals; without them each expected string
  // would end at its leading NUL and be empty.
  EXPECT_EQ(std::string(f.begin() + kT + 96, f.begin() + kT + 177),
            std::string("\0startup\0_binary_loader_bin_size\0_binary_loader_bin_start\0_binary_loader_bin_end\0", 81));
  EXPECT_EQ(std::string(f.begin() + kT + 177, f.begin() + kT + 210),
            std::string("\0.symtab\0.strtab\0.shstrtab\0.text\0", 33));
  EXPECT_TRUE(all_zero(f, kT + 210, kT + 212));
}

TEST_F(ExampleElf, HeaderAndProgramHeader) {
  const std::vector<uint8_t>& f = *file_;
  expect_fields(f, {
      {0, 4, 0x7F454C46, "magic"}, {4, 1, 1, "class"}, {5, 1, 2, "data"}, {6, 1, 1, "version"},
      {7, 1, 0, "OS/ABI"}, {8, 4, 0, "ident"}, {12, 4, 0, "ident"},
      {16, 2, 2, "e_type"}, {18, 2, 8, "e_machine"}, {20, 4, 1, "e_version"},
      {24, 4, 0x80060000, "e_entry"}, {28, 4, 52, "e_phoff"}, {32, 4, 0x4cdb44, "e_shoff"},
      {36, 4, 0, "e_flags"}, {40, 2, 52, "e_ehsize"}, {42, 2, 32, "e_phentsize"}, {44, 2, 1, "e_phnum"},
      {46, 2, 40, "e_shentsize"}, {48, 2, 5, "e_shnum"}, {50, 2, 4, "e_shstrndx"},
      {52, 4, 1, "p_type"}, {56, 4, 0x1000, "p_offset"}, {60, 4, 0x80060000, "p_vaddr"},
      {64, 4, 0x80060000, "p_paddr"}, {68, 4, kExampleSize, "p_filesz"}, {72, 4, kExampleSize, "p_memsz"},
      {76, 4, 5, "p_flags"}, {80, 4, 0x1000, "p_align"},
  });
}

TEST_F(ExampleElf, SectionHeaders) {
  // Columns follow the ELF32 section header: name, type, flags, address, offset, size, link, info,
  // alignment, entry size. Names are offsets into the second string table: .text is at 1 + 8 + 8 +
  // 10 = 27. The symbol table's link 3 is its string table's index, and its info 2 is the index of
  // the first global symbol.
  const uint32_t rows[5][10] = {
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {27, 1, 6, 0x80060000, 0x1000, kExampleSize, 0, 0, 1, 0},
      {1, 2, 0, 0, kT, 96, 3, 2, 4, 16},
      {9, 3, 0, 0, kT + 96, 81, 0, 0, 1, 0},
      {17, 3, 0, 0, kT + 177, 33, 0, 0, 1, 0},
  };
  for (uint32_t index = 0; index < 5; ++index) {
    for (uint32_t field = 0; field < 10; ++field) {
      EXPECT_EQ(be(*file_, 0x4cdb44 + 40 * index + 4 * field, 4), rows[index][field])
          << "section " << index << " field " << field;
    }
  }
}

TEST_F(ExampleElf, Symbols) {
  // The size symbol holds a byte count, not an address, so its section is 0xFFF1 (absolute). The
  // end symbol is 0x80060000 + 0x4cca6d = 0x8052ca6d, one past the last image byte.
  struct Symbol {
    uint32_t name, value;
    uint8_t info;
    uint16_t section;
  } symbols[6] = {
      {0, 0, 0, 0},
      {0, 0x80060000, 0x03, 1},
      {1, 0x80060000, 0x10, 1},
      {9, 0x4cca6d, 0x10, 0xFFF1},
      {33, 0x80060000, 0x10, 1},
      {58, 0x8052ca6d, 0x10, 1},
  };
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t at = kT + 16 * i;
    EXPECT_EQ(be(*file_, at, 4), symbols[i].name) << i;
    EXPECT_EQ(be(*file_, at + 4, 4), symbols[i].value) << i;
    EXPECT_EQ(be(*file_, at + 8, 4), 0u) << i;
    EXPECT_EQ(be(*file_, at + 12, 1), symbols[i].info) << i;
    EXPECT_EQ(be(*file_, at + 13, 1), 0u) << i;
    EXPECT_EQ(be(*file_, at + 14, 2), symbols[i].section) << i;
  }
}

// What follows the padded image takes 412 bytes whatever the size. For 5031 the symbol table moves
// up from 9127 to 9128; for 5028 nothing moves.
TEST(ElfFile, ImageOfWholeWordsIsFollowedAtOnceBySymtab) {
  for (uint32_t size : {4u, 5028u}) {
    EXPECT_EQ(elf_file::symtab_offset(size), 0x1000 + size);
    EXPECT_EQ(elf_file::wrap(image_of(size)).size(), 0x1000 + size + 412);
  }
  for (uint32_t size : {1u, 2u, 3u, 5031u}) EXPECT_EQ(elf_file::symtab_offset(size), (0x1000 + size + 3) & ~3u);
}

// Gives an empty string when the command cannot be started, which then fails the caller's
// look-ups.
std::string run(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  pclose(pipe);
  return output;
}

TEST_F(ExampleElf, ReadBackByReadelf) {
  char path[] = "/tmp/tavrune-elf-test.XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  {
    // The block closes the stream, so the whole file is on disk before readelf opens it.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file_->data()), static_cast<std::streamsize>(file_->size()));
  }
  // readelf's warnings go to stderr; merging it into the report lets the last two checks see them.
  // -W keeps a table row on one line, as the expected strings need.
  const std::string report = run(std::string(TAVRUNE_READELF) + " -h -l -S -s -W " + path + " 2>&1");
  unlink(path);
  for (const char* line : {
           "Class:                             ELF32",
           "Data:                              2's complement, big endian",
           "Type:                              EXEC (Executable file)",
           "Machine:                           MIPS R3000",
           "Entry point address:               0x80060000",
           "Start of section headers:          5036868 (bytes into file)",
           "LOAD           0x001000 0x80060000 0x80060000 0x4cca6d 0x4cca6d R E 0x1000",
           "[ 1] .text             PROGBITS        80060000 001000 4cca6d 00  AX  0   0  1",
           "[ 2] .symtab           SYMTAB          00000000 4cda70 000060 10      3   2  4",
           "80060000     0 NOTYPE  GLOBAL DEFAULT    1 startup",
           "004cca6d     0 NOTYPE  GLOBAL DEFAULT  ABS _binary_loader_bin_size",
           "80060000     0 NOTYPE  GLOBAL DEFAULT    1 _binary_loader_bin_start",
           "8052ca6d     0 NOTYPE  GLOBAL DEFAULT    1 _binary_loader_bin_end",
       }) {
    EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
  }
  EXPECT_EQ(report.find("Warning"), std::string::npos) << report;
  EXPECT_EQ(report.find("Error"), std::string::npos) << report;
}

}  // namespace
