// tavrune-mkimage as a user runs it: what it writes, what it refuses and how it says so.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "board/memory_map.h"
#include "tests/support/lzma_streams.h"

namespace fs = std::filesystem;

namespace {

// The status stays -1 unless the command ended by exiting, so a run that was killed matches no
// expected status.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// Gives each test a directory of its own for inputs, outputs and the captured stdout and stderr.
// Tests create inputs with write(), run the real tool through a shell with mkimage(), and look at
// the files with read().
class Mkimage : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run in parallel apart. The removal below
    // clears what an earlier process with the same id may have left.
    dir_ = fs::temp_directory_path() /
           ("tavrune-mkimage-test-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "tmp");
  }
  void TearDown() override {
    // Every link happens in a private temporary directory that is gone afterwards, and no
    // output's temporary stays behind, whatever the run did.
    EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir_)) {
      EXPECT_EQ(entry.path().filename().string().find(".partial."), std::string::npos) << entry.path();
    }
    // The checks above are EXPECTs, so the directory is removed even when one of them fails.
    fs::remove_all(dir_);
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // Returns the full path so that a call can stand inside the command line being built. The stream
  // closes on return, before the tool can run.
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path(name);
  }

  // A file that does not exist reads as empty, so a test that cares about the difference checks
  // for existence or for a non-zero size.
  std::vector<uint8_t> read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // `wrapper` runs the tool: it is given the tool's command line as its arguments.
  Outcome mkimage(const std::string& args, const std::string& wrapper = "") const {
    // `args` is pasted in unquoted: the shell splits it into words, and a test that needs a space
    // or a tab inside one argument quotes it itself. The redirections cover the wrapper as a
    // whole, so whatever a wrapper's pipeline prints is captured too.
    const std::string command = "TMPDIR='" + path("tmp") + "' " + wrapper + " '" TAVRUNE_MKIMAGE "' " + args +
                                " >'" + path("stdout") + "' 2>'" + path("stderr") + "'";
    Outcome run;
    const int raw = std::system(command.c_str());
    // A normal exit gives the tool's or the wrapper's code; an end by signal, or a shell that
    // could not be started, gives -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const std::vector<uint8_t> out = read("stdout"), err = read("stderr");
    run.out.assign(out.begin(), out.end());
    run.err.assign(err.begin(), err.end());
    return run;
  }

  fs::path dir_;
};

// Repeats with period 251 but is altered every 512 bytes, so it compresses without being trivial.
// At i = 512 the byte is 10 ^ 1 = 11.
std::vector<uint8_t> kernel_of(size_t size) {
  std::vector<uint8_t> data(size);
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>((i % 251) ^ (i >> 9));
  return data;
}

// A 13-byte header declaring `size`, then zeros in place of a compressed kernel. Tests can so
// declare any size, even one far beyond memory, without producing a kernel of that size.
std::vector<uint8_t> stream_declaring(uint64_t size, size_t body_bytes = 64) {
  std::vector<uint8_t> stream = lzma_streams::header(lzma_streams::kImageProps, 1 << 16, size);
  stream.resize(stream.size() + body_bytes, 0);
  return stream;
}

TEST_F(Mkimage, KernelBecomesAnImageWhoseStreamDecodesBackToIt) {
  const std::vector<uint8_t> kernel = kernel_of(100000);
  const Outcome run = mkimage("--kernel " + write("kernel.bin", kernel) + " -o " + path("out.elf") + " --raw " +
                          path("out.bin"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  for (const char* line : {"kernel:          100000 bytes\n", "lc 1 lp 2 pb 2\n", "image area:      0x81800000 - ",
                           "zeroed area:", "boot stack:", "workspace:", "RAM needed:"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
  const std::vector<uint8_t> raw = read("out.bin"), elf = read("out.elf");
  // A stream needs at least its 13-byte header, and the size check below keeps the comparison at
  // 0x1000 from running past the end of the ELF file.
  ASSERT_GT(raw.size(), 13u);
  ASSERT_GE(elf.size(), 0x1000 + raw.size());
  EXPECT_TRUE(std::equal(raw.begin(), raw.end(), elf.begin() + 0x1000));

  // The stream is the image's tail: find its header (properties 0x6D, the kernel's size).
  const std::vector<uint8_t> header = lzma_streams::header(lzma_streams::kImageProps, 0, kernel.size());
  // Stays 0 when no header is found. That cannot be confused with a match, because code comes
  // before the stream in the image.
  size_t at = 0;
  // The stream starts on a word boundary, hence the steps of 4. Byte 0 and the 8 size bytes from
  // offset 5 are compared; the dictionary size in bytes 1 to 4 is left out, which is why the
  // header above could be built with 0 there. 0x6D is (2 * 5 + 2) * 9 + 1, for pb 2, lp 2 and lc
  // 1.
  for (size_t i = 0; i + 13 <= raw.size(); i += 4) {
    if (raw[i] == header[0] && std::equal(header.begin() + 5, header.end(), raw.begin() + i + 5)) {
      at = i;
      break;
    }
  }
  ASSERT_NE(at, 0u);
  std::vector<uint8_t> decoded;
  // Decoding up to the end of the raw image also shows that nothing follows the stream.
  ASSERT_TRUE(lzma_streams::reference_decode(std::vector<uint8_t>(raw.begin() + at, raw.end()), decoded));
  EXPECT_EQ(decoded, kernel);
  // The stream's offset equals the number of bytes before it, which the summary has to report as
  // code and strings.
  EXPECT_NE(run.out.find("code and strings " + std::to_string(at) + ","), std::string::npos) << run.out;
}

TEST_F(Mkimage, PropertiesOptionsReachTheHeader) {
  ASSERT_EQ(mkimage("--kernel " + write("k", kernel_of(5000)) + " --lc 0 --lp 0 --pb 0 -o " + path("a.elf") +
                    " --raw " + path("a.bin")).status, 0);
  EXPECT_NE(read("a.bin").size(), 0u);
  // 3 and 2 are each allowed, but their sum 5 is over the limit. This ends with status 1, not with
  // the 2 of a malformed command line.
  const Outcome refused = mkimage("--kernel " + path("k") + " --lc 3 --lp 2 -o " + path("b.elf"));
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("lc + lp <= 4"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(path("b.elf")));
}

// Runs each input twice. Without --force the tool must fail with the reason and create no file;
// with --force it must succeed and still say that something was wrong. The load area runs from
// 0x80060000 to 0x81800000, which is 0x17A0000 or 24772608 bytes, so the third case is one byte
// too large. In the last case 0x1800000 bytes of RAM end at 0x81800000, just where the image area
// begins.
TEST_F(Mkimage, RefusesWhatBreaksTheMemoryMapUnlessForced) {
  struct Case {
    const char* what;
    std::string input;  // the options naming the kernel or the stream
    std::string extra;
    const char* message;
  } cases[] = {
      {"empty kernel", "--kernel " + write("empty", {}), "", "declares a kernel of 0 bytes"},
      {"stream declaring 0 bytes", "--stream " + write("zero", stream_declaring(0)), "",
       "declares a kernel of 0 bytes"},
      {"above the load area", "--stream " + write("big", stream_declaring(24772609)), "",
       "declares 24772609 bytes, more than the load area's 24772608 bytes"},
      {"unknown size", "--stream " + write("ones", stream_declaring(~uint64_t{0})), "",
       "header gives no size (all ones, as general-purpose LZMA tools write a stream that an end marker "
       "ends): the loader needs the kernel's true size in the header, and --kernel compresses the raw kernel "
       "with it"},
      {"short stream", "--stream " + write("short", {0x5D, 0, 0, 1, 0}), "",
       "is 5 bytes long, shorter than its 13-byte header"},
      {"workspace beyond RAM", "--kernel " + write("k", kernel_of(1000)), "--ram-size 0x1800000",
       "beyond --ram-size 25165824"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome refused = mkimage(c.input + " " + c.extra + " -o " + path("out.elf"));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("refused (--force embeds it anyway)"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(path("out.elf")));

    const Outcome forced = mkimage(c.input + " " + c.extra + " --force -o " + path("out.elf"));
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(forced.err.find("embedded anyway (--force)"), std::string::npos) << forced.err;
    EXPECT_TRUE(fs::exists(path("out.elf")));
    // The next case expects no out.elf after its refused run, so the forced one's must go.
    fs::remove(path("out.elf"));
  }
}

// The limit is inclusive: one byte more is refused in the test above.
TEST_F(Mkimage, DeclaredSizeOfExactlyTheLoadAreaIsAccepted) {
  EXPECT_EQ(mkimage("--stream " + write("s", stream_declaring(24772608)) + " -o " + path("out.elf")).status, 0);
}

// The header declares just 1000 bytes, so the declared size is no obstacle. The body alone is as
// long as the load area, and the header and the code before it push the image past the limit.
// --force does not lift this check, unlike those on the declared size and on RAM.
TEST_F(Mkimage, ImageAreaLongerThanTheLoadAreaIsRefusedEvenWhenForced) {
  // The linker script's own check: loaded at 0x80060000 the image would overlap its copy.
  const Outcome run = mkimage("--stream " + write("huge", stream_declaring(1000, 24772608)) + " --force -o " +
                          path("out.elf"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("the image area is longer than the load area"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(path("out.elf")));
}

TEST_F(Mkimage, DefectiveStreamsAreEmbeddedWithAWarning) {
  std::vector<uint8_t> bad_props =
      lzma_streams::encode(kernel_of(3000), lzma_streams::kImageProps, lzma_streams::HeaderForm::KNOWN_SIZE);
  // Copied before the properties byte is changed, so this stream keeps a valid header and fails in
  // its body alone.
  std::vector<uint8_t> corrupt = bad_props;
  // The properties byte is (pb * 5 + lp) * 9 + lc, at most (4 * 5 + 4) * 9 + 8 = 224, so 225 is
  // the first invalid value.
  bad_props[0] = 225;
  // Starts behind the 13-byte header. An LZMA body begins with a zero byte, so 0xFF there already
  // breaks it.
  std::fill(corrupt.begin() + 13, corrupt.begin() + 33, 0xFF);
  const struct {
    std::vector<uint8_t> stream;
    const char* message;
  } cases[] = {
      {bad_props, "the properties byte 225 is invalid"},
      {corrupt, "the body does not decode"},
  };
  // Unlike a broken memory map, a defective stream needs no --force: the run succeeds and the
  // warning names the file.
  for (const auto& c : cases) {
    const Outcome run = mkimage("--stream " + write("s", c.stream) + " -o " + path("out.elf"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(std::string("warning: ") + path("s") + ": " + c.message), std::string::npos) << run.err;
    EXPECT_TRUE(fs::exists(path("out.elf")));
  }
}

// Status 2 stands for a command line that makes no sense, 1 for a request that was understood and
// refused. The files a and b are never created, so these errors have to come from the arguments
// and not from reading an input.
TEST_F(Mkimage, CommandLineErrorsNameTheArgument) {
  const struct {
    std::string args;
    const char* message;
  } cases[] = {
      {"", "give exactly one of --kernel and --stream"},
      {"--kernel a --stream b -o x", "give exactly one of --kernel and --stream"},
      {"--kernel a", "-o OUT.elf is required"},
      {"--kernel a -o x --lc 9", "--lc takes a number from 0 to 8, not '9'"},
      {"--kernel a -o x --pb 0x", "--pb takes a number from 0 to 4, not '0x'"},
      {"--kernel a -o x --ram-size", "--ram-size needs a value"},
      // Only a plain number, and no more RAM than a board can have below the SoC's registers.
      {"--kernel a -o x --ram-size 0xFFFFFFFFFFFFFFFF", "--ram-size takes a size in bytes from 1 to 0x18000000"},
      {"--kernel a -o x --ram-size 0x18000001", "not '0x18000001'"},
      {"--kernel a -o x --ram-size '\t-1'", "not '\t-1'"},
      {"--kernel a -o x --ram-size ' 1'", "not ' 1'"},
      {"--kernel a -o x --ram-size +1", "not '+1'"},
      {"--kernel a -o x --ram-size 0", "not '0'"},
      {"--kernel a -o x --bogus", "unknown argument '--bogus'"},
  };
  // The values with a leading space, tab or sign are ones that the C library's number parsers
  // would accept, so the tool has to be stricter than they are. A tab reaches it as a real
  // character inside the shell's quotes.
  for (const auto& c : cases) {
    const Outcome run = mkimage(c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
  }
  // The upper limit itself, 0x18000000 or 402653184 bytes, is accepted; one more is refused above.
  EXPECT_EQ(mkimage("--kernel " + write("k", kernel_of(1000)) + " --ram-size 0x18000000 -o " + path("x.elf")).status,
            0);

  const Outcome help = mkimage("--help");
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 matches at the very start or not at all.
  EXPECT_EQ(help.out.rfind("Usage: tavrune-mkimage", 0), 0u) << help.out;
}


// Checks the JSON report against three sources: the files written, the printed summary and the
// memory_map functions. Properties other than the default ones show that the options reach the
// report and the workspace size.
TEST_F(Mkimage, ReportHoldsTheSummaryAsData) {
  namespace mm = memory_map;
  const std::vector<uint8_t> kernel = kernel_of(70000);
  const Outcome run = mkimage("--kernel " + write("kernel.bin", kernel) + " --lc 3 --lp 0 --pb 1 -o " +
                              path("out.elf") + " --raw " + path("out.bin") + " --report " + path("out.json"));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<uint8_t> raw = read("out.bin"), text = read("out.json");
  const nlohmann::json report = nlohmann::json::parse(text.begin(), text.end());
  const uint32_t size = static_cast<uint32_t>(raw.size());
  EXPECT_EQ(report["kernel_bytes"], kernel.size());
  EXPECT_EQ(report["kernel_declared_by_stream"], false);
  EXPECT_EQ(report["props"], nlohmann::json({{"lc", 3}, {"lp", 0}, {"pb", 1}}));
  EXPECT_EQ(report["image_bytes"], size);
  EXPECT_EQ(report["elf_bytes"], read("out.elf").size());
  const uint32_t stream_bytes = report["stream_bytes"], code = report["code_and_pool_bytes"];
  // Code and stream add up to the whole image, so no byte is left uncounted between or after them.
  EXPECT_EQ(code + stream_bytes, size);
  EXPECT_NE(run.out.find("image:           " + std::to_string(size) + " bytes (code and strings " +
                         std::to_string(code) + ", stream " + std::to_string(stream_bytes) + ")"),
            std::string::npos)
      << run.out;
  // The stream region starts at the header the kernel was compressed with.
  const nlohmann::json& regions = report["regions"];
  // Regions are given as addresses; taking off the link base turns one into an offset in the raw
  // image.
  const uint32_t stream_at = regions["stream"]["start"].get<uint32_t>() - mm::kLinkBase;
  // For pb 1, lp 0 and lc 3 this is 48.
  EXPECT_EQ(raw.at(stream_at), (1 * 5 + 0) * 9 + 3);
  // Some regions share a border: the load area ends where the image starts, the stream ends with
  // the image, and the boot stack begins where the zeroed area ends. The workspace's end also
  // depends on lc and lp, passed here as 3 and 0.
  const struct {
    const char* name;
    uint64_t start, end;
  } expected[] = {
      {"load_area", mm::kLoadAddress, mm::kLinkBase},
      {"image", mm::kLinkBase, mm::image_end(size)},
      {"stream", mm::image_end(size) - stream_bytes, mm::image_end(size)},
      {"image_area", mm::kLinkBase, mm::image_area_end(size)},
      {"zeroed_area", mm::zeroed_area_start(size), mm::zeroed_area_end(size)},
      {"boot_stack", mm::zeroed_area_end(size), mm::boot_stack_top(size)},
      {"workspace", mm::workspace_base(size), mm::workspace_end(size, 3, 0)},
  };
  for (const auto& region : expected) {
    SCOPED_TRACE(region.name);
    EXPECT_EQ(regions[region.name]["start"], region.start);
    EXPECT_EQ(regions[region.name]["end"], region.end);
  }
  EXPECT_EQ(report["first_stack_pointer"], mm::first_stack_pointer(size));
  EXPECT_EQ(report["workspace_end"], mm::workspace_end(size, 3, 0));
  // The amount of RAM is the workspace's end counted from the start of KSEG0, as a size and not as
  // an address.
  EXPECT_EQ(report["ram_needed"], mm::workspace_end(size, 3, 0) - mm::kKseg0Base);
}

// In the wrapper the last `sh` becomes $0, so "$@" is the tool's whole command line and its stdout
// is a pipe, which cannot be replaced by a renamed file.
TEST_F(Mkimage, ReportGoesDownAPipe) {
  // `--report /dev/stdout | jq ...`: the report, then the summary, on the pipe.
  const Outcome run = mkimage("--kernel " + write("kernel.bin", kernel_of(3000)) + " -o " + path("out.elf") +
                                  " --report /dev/stdout",
                              "sh -c '\"$@\" | cat' sh");
  ASSERT_EQ(run.status, 0) << run.err;
  const size_t summary = run.out.find("kernel:          3000 bytes");
  ASSERT_NE(summary, std::string::npos) << run.out;
  // Parsing throws on anything but one complete JSON value, so the text before the summary has to
  // be the report and nothing else.
  EXPECT_EQ(nlohmann::json::parse(run.out.substr(0, summary))["kernel_bytes"], 3000);
}

// lc and lp cannot be derived from 225, and the workspace's size depends on them. The report then
// gives null for whatever builds on them and the raw byte in props_byte, while the declared size
// is still known.
TEST_F(Mkimage, ReportOfAnInvalidPropertiesByteLeavesTheWorkspaceOpen) {
  std::vector<uint8_t> stream = stream_declaring(4000);
  stream[0] = 225;
  const Outcome run = mkimage("--stream " + write("s", stream) + " -o " + path("out.elf") + " --report " +
                              path("out.json"));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<uint8_t> text = read("out.json");
  const nlohmann::json report = nlohmann::json::parse(text.begin(), text.end());
  EXPECT_EQ(report["kernel_bytes"], 4000);
  EXPECT_EQ(report["kernel_declared_by_stream"], true);
  EXPECT_EQ(report["props_byte"], 225);
  for (const nlohmann::json& open : {report["props"], report["regions"]["workspace"], report["workspace_end"],
                                     report["ram_needed"]}) {
    EXPECT_TRUE(open.is_null()) << report.dump(2);
  }
}

// These command lines are well formed, so the status is 1. A directory can be opened but not read,
// and the message must carry that reason. The limit for an endless input, 402653184 bytes, equals
// the largest --ram-size.
TEST_F(Mkimage, InputsThatCannotBeReadAreRefusedWithTheReason) {
  fs::create_directory(path("folder"));
  const struct {
    std::string args;
    std::string message;
  } cases[] = {
      {"--kernel " + path("folder"), "cannot read the kernel " + path("folder") + ": Is a directory"},
      {"--stream " + path("folder"), "cannot read the stream " + path("folder") + ": Is a directory"},
      {"--kernel " + path("nothing"), "cannot read the kernel " + path("nothing") + ": No such file or directory"},
      // A device that never ends is not read to the end of memory.
      {"--stream /dev/zero", "the stream /dev/zero is longer than 402653184 bytes"},
  };
  for (const auto& c : cases) {
    const Outcome run = mkimage(c.args + " -o " + path("out.elf"));
    EXPECT_EQ(run.status, 1) << c.args << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
    EXPECT_FALSE(fs::exists(path("out.elf")));
  }
}

// Each output that cannot be written fails the run with the system's reason, and leaves
// every output path as it was: the ELF file is never renamed into place before --raw and
// --report are complete too.
TEST_F(Mkimage, OutputsAppearWholeOrNotAtAll) {
  const std::string kernel = write("kernel.bin", kernel_of(3000));
  // Failures at different points: no space while writing, a missing folder, and a path that uses
  // the regular file kernel.bin as a folder. In the last case --raw itself could have been
  // written.
  const struct {
    std::string outputs;
    std::string message;
  } cases[] = {
      {"-o /dev/full", "cannot write /dev/full: No space left on device"},
      {"-o " + path("out.elf") + " --raw /dev/full", "cannot write /dev/full: No space left on device"},
      {"-o " + path("out.elf") + " --raw " + path("no/such/out.bin"),
       "cannot write " + path("no/such/out.bin") + ": No such file or directory"},
      {"-o " + path("out.elf") + " --report " + path("no/such/out.json"),
       "cannot write " + path("no/such/out.json") + ": No such file or directory"},
      {"-o " + path("out.elf") + " --raw " + path("out.bin") + " --report " + path("kernel.bin/out.json"),
       "cannot write " + path("kernel.bin/out.json") + ": Not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outputs);
    // Rewritten for each case, so the check below notices an out.elf that was replaced, emptied or
    // removed.
    write("out.elf", {'o', 'l', 'd'});
    const Outcome run = mkimage("--kernel " + kernel + " " + c.outputs);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The summary must not appear for a run that failed.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(read("out.elf"), std::vector<uint8_t>({'o', 'l', 'd'}));
    EXPECT_FALSE(fs::exists(path("out.bin")));
  }
}

// A full disk and a read-only folder, each a file system of its own (tmpfs) mounted in a
// private namespace: the run fails with the reason, and what the folder held before is all
// that it holds after.
TEST_F(Mkimage, AFullOrReadOnlyFolderKeepsWhatItHeld) {
  // Tries out whether an unprivileged user may mount here at all; systems that forbid it skip the
  // test instead of failing it.
  if (std::system("unshare --user --map-root-user --mount true 2>/dev/null") != 0) {
    GTEST_SKIP() << "no private mount namespace on this machine";
  }
  const std::string kernel = write("kernel.bin", kernel_of(50000));
  const std::string folder = path("folder");
  fs::create_directory(folder);
  const struct {
    const char* mount_options;  // the folder's, once it holds `old` as out.elf (when not empty)
    std::string old;
    const char* reason;
  } cases[] = {
      {"size=16k", "old", "No space left on device"},
      {"ro", "", "Read-only file system"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mount_options);
    // `true` does nothing but keeps the && chain whole when the folder is to start empty.
    const std::string fill = c.old.empty() ? "true" : "printf " + c.old + " > out.elf";
    // The folder is mounted writable, entered and filled, and then remounted with the case's
    // options, since a read-only one could not be filled. cd comes after the mount, or the shell
    // would stay in the directory underneath. The mount vanishes with the namespace, so the
    // listing and the file's content are saved one level up. The tool's status is kept in a
    // variable because ls and cat would overwrite $?.
    const std::string wrapper = "unshare --user --map-root-user --mount sh -c 'mount -t tmpfs -o size=16k none " +
                                folder + " && cd " + folder + " && " + fill + " && mount -o remount," +
                                c.mount_options + " none " + folder +
                                " && \"$@\"; status=$?; ls -A > ../listing; cat out.elf > ../after 2>/dev/null; "
                                "exit $status' sh";
    const Outcome run = mkimage("--kernel " + kernel + " -o " + folder + "/out.elf --raw " + folder + "/out.bin",
                                wrapper);
    EXPECT_EQ(run.status, 1) << run.err;
    // With 16 KiB the ELF file's temporary fits and --raw's does not: the ELF waits for it.
    EXPECT_NE(run.err.find("cannot write " + folder + "/out."), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    const std::vector<uint8_t> listing = read("listing"), after = read("after");
    // ls -A also lists names that begin with a dot, so a hidden temporary would show up here.
    EXPECT_EQ(std::string(listing.begin(), listing.end()), c.old.empty() ? "" : "out.elf\n");
    EXPECT_EQ(std::string(after.begin(), after.end()), c.old);
  }
}

TEST_F(Mkimage, NoOutputReplacesTheInputOrAnotherOutput) {
  const std::vector<uint8_t> kernel = kernel_of(3000);
  const std::string k = write("kernel.bin", kernel);
  fs::create_symlink(k, path("link.bin"));
  fs::create_hard_link(k, path("hard.bin"));
  fs::create_directory(path("sub"));
  const struct {
    std::string args;
    std::string message;
  } cases[] = {
      {"--kernel " + k + " -o " + k, "--kernel " + k + " and -o " + k + " are the same file"},
      {"--kernel " + k + " -o " + path("x.elf") + " --raw " + path("link.bin"), "are the same file"},
      {"--kernel " + k + " -o " + path("x.elf") + " --report " + path("hard.bin"), "are the same file"},
      {"--kernel " + k + " -o " + path("x.elf") + " --raw " + path("x.elf"),
       "-o " + path("x.elf") + " and --raw " + path("x.elf") + " are the same file"},
      {"--kernel " + k + " -o " + path("x.elf") + " --report " + path("sub/../x.elf"), "are the same file"},
      {"--stream " + k + " -o " + path("x.elf") + " --raw " + path("sub/../kernel.bin"),
       "--stream " + k + " and --raw " + path("sub/../kernel.bin") + " are the same file"},
  };
  // Counts as a command-line error with status 2, and nothing may be written before it is found.
  for (const auto& c : cases) {
    const Outcome run = mkimage(c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_NE(run.err.find(c.message + ": no output may replace the input or another output"), std::string::npos)
        << c.args << ": " << run.err;
    EXPECT_FALSE(fs::exists(path("x.elf"))) << c.args;
  }
  // Compared after all cases, so a run that damaged the input at any point is noticed.
  EXPECT_EQ(read("kernel.bin"), kernel);
}

}  // namespace
