// rawcv end to end: the whole console of a short conversion at print levels 0 to 3,
// compared line by line with the dialogue as documented. A prompt leaves its line open,
// so whatever the program writes next (the next prompt, a message) follows it on the
// same line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "support/rawcv_project.h"
#include "support/run_date.h"
#include "support/ts_project.h"

namespace rawcv_e2e {
namespace {

// Five channels at 1 Hz with gains 1, 2, 4, 1 and 2; box 7, magnetometer 3; block start
// 2004-07-20 13:17; 45 07 30 N, 75 20 00 W; ten records, of which three are converted.
rawgen::Description console_window() {
  rawgen::Description d;
  d.group1 = rawgen::Group{1, 1.0f, "Hz", {{1, "HX", 1}, {2, "HY", 2}, {3, "HZ", 4}}};
  d.group2 = rawgen::Group{2, 1.0f, "Hz", {{4, "EX", 1}, {5, "EY", 2}}};
  d.prjcod = "tst";
  d.runnum = "run0001";
  d.sitdes = "test site";
  d.hdr10 = 0;
  d.hdr32 = {100, 100, 45, 7, 30};
  d.latdir = 'N';
  d.hdr43 = {75, 20, 0};
  d.lngdir = 'W';
  d.hdr50 = {10, 0, 0, 90, 0};
  d.azdir = "GEOGRAPHIC";
  d.box = 7;
  d.magnetometer = 3;
  d.year = 2004;
  d.month = 7;
  d.day = 20;
  d.hour = 13;
  d.minute = 17;
  d.full_scale = 10000;
  d.baseln = {1000, -2000, 3000};
  d.records = 10;
  d.sample = plain_sample;  // channel c of record r: c * 100 + r - 1
  return d;
}

std::string right(const std::string& text, std::size_t width) {
  return std::string(width - std::min(width, text.size()), ' ') + text;
}

// An integer in the free layout's 12 columns.
std::string i12(int n) { return right(std::to_string(n), 12); }

// The expected console, built piece by piece as the dialogue runs.
class Console {
 public:
  explicit Console(int level) : level_(level) {}

  bool at(int level) const { return level_ >= level; }
  const std::string& text() const { return out_; }

  // A line ended (a plain line, or a free-layout line already with its leading blank).
  void line(const std::string& text) { out_ += text + "\r\n"; }
  // A text item alone in the free layout: one blank before it in each record, 79
  // characters of the text per record.
  void free_text(const std::string& text) {
    for (std::size_t at = 0; at < text.size() || at == 0; at += 79) line(" " + text.substr(at, 79));
  }
  void prompt(const std::string& text, const std::string& dflt) {
    out_ += text + "  [default: " + dflt + " ] >";
  }
  // TRUNC's two lines, from print level 2: the whole field, then its length and the
  // position of its last non-blank character. A field too long for the rest of the
  // first line starts a line of its own.
  void trunc(const std::string& field, int last) {
    if (!at(2)) return;
    const std::string label = " TRUNC: entered with line=";
    if (label.size() + field.size() <= 80) {
      line(label + field);
    } else {
      line(label);
      free_text(field);
    }
    line("  input length & last non-blank=" + i12(static_cast<int>(field.size())) + i12(last));
  }
  // A question of the prompt routine: the default trimmed (field: the text that holds
  // it, the caller's variable or the routine's 80-column default text; last: its last
  // non-blank column), the prompt, then the answer read into the 133-character buffer
  // and trimmed, twice when it is not blank.
  void ask(const std::string& prompt_text, const std::string& field, int last,
           const std::string& dflt, const std::string& answer) {
    trunc(field, last);
    prompt(prompt_text, dflt);
    const std::string buffer = pad(answer, 133);
    trunc(buffer, static_cast<int>(answer.size()));
    if (!answer.empty()) trunc(buffer, static_cast<int>(answer.size()));
  }
  // The pause: its line, and an empty answer read.
  void pause() { line(" Continue .....press <ENT> to continue"); }
  // The time library's echo of a time read into its fields (print level 3).
  void date_read(const std::string& time) {
    if (!at(3)) return;
    line(" date: conv = " + i12(0));
    line("      cdate=" + time);
    line(" date: conversion successful");
  }
  // The same for fields written as a time: the six values wrap after the fifth.
  void date_written(int y, int mo, int d, int h, int mi, int s) {
    if (!at(3)) return;
    line(" date: conv = " + i12(1));
    line("      yymmhhddmmss=" + i12(y) + i12(mo) + i12(d) + i12(h) + i12(mi));
    line(i12(s));
    line(" date: conversion successful");
  }

 private:
  int level_;
  std::string out_;
};

const std::string kRaw = pad("kvt101/kvt101a1.1mp", 40);
const std::string kStart = "2004-07-20 13:17:00";
const std::string kEnd = "2004-07-20 13:17:03";

void expect_banner(Console& c) {
  for (const char* text :
       {"  ", "  >>>>>>>>>>>>>>> rawcv <<<<<<<<<<<<<<<<<<<", "  ", "            version = v5.1",
        " build date = Tue Jul 20 13:17:22 EDT 2004            ", "  ",
        "  It is assumed that this program is being run from",
        "  the database directory of the project ", "  (e.g. .../abx)  ",
        "  and that all data files reside in subdirectories",
        "  with the respective station names ", "  (e.g. .../abx/abx001 abx002 etc.)", "  ",
        "  windows and hardware database files are required",
        "  (e.g. windows.abx & hardware.abx) ", "  "})
    c.line(text);
}

// rdhead: the traces of its reading, the header dump, the data start time, the channel
// table and the selected-header dump, each from its print level.
void expect_rdhead(Console& c) {
  if (c.at(3)) {
    c.line(" rdhead: ifdef DOS used");
    c.pause();
    c.line(" rdhead: file opened: " + kRaw);
    c.pause();
    c.line(" rdhead: first line read in from file: prjcod=tst");
    c.pause();
    c.line(" rdhead: second line read in from file: latdir=N");
    c.pause();
    c.line(" rdhead: third line read in from file: azdir=GEOGRAPHIC       ");
    c.pause();
  }
  if (c.at(2)) {
    c.line("  Dump of header information from rdhedd:");
    // 16-bit values take 7 columns; a text after a number gets a blank.
    c.line(" tstrun0001      0 test site               100    100     45      7     30");
    c.line(" N     75     20      0 W");
    c.line("     10      0      0     90      0 GEOGRAPHIC             7      3      0");
    c.line("     20      7   2004     13     17      0      0      0      0  10000      3");
    c.line("      2");
    c.pause();
  }
  if (c.at(1)) {
    c.line("Data start time: year/month/day/hour/min/sec=2004  7 20 13 17  0");
    c.pause();
  }
  if (c.at(3)) {
    c.line(" Channel number, component &  gain =>      1 HX        1");
    c.line(" Channel number, component &  gain =>      2 HY        2");
    c.line(" Channel number, component &  gain =>      3 HZ        4");
    c.line(" Channel number, component &  gain =>      4 EX        1");
    c.line(" Channel number, component &  gain =>      5 EY        2");
  }
  if (c.at(2)) {
    for (const char* text : {"  Dump of selected header information:",
                             " byy    =  2004",
                             " bmm    =     7",
                             " bdd    =    20",
                             " bhh    =    13",
                             " bmin   =    17",
                             " itgain =    10",
                             " lenex  =   100",
                             " leney  =   100",
                             " delta  =    1.000",
                             " baselines =       1000     -2000      3000",
                             " nchan =     5",
                             " COMP  MAPCMP  GAIN",
                             "  HX      1     1",
                             "  HY      2     2",
                             "  HZ      3     4",
                             "  EX      4     1",
                             "  EY      5     2",
                             "         11     0",
                             "         12     0",
                             "         13     0",
                             "         14     0",
                             "         15     0",
                             "  A1     16     0",
                             "  A2      0     0",
                             "  A3      0     0",
                             "  Ti      0     0",
                             "  Th      0     0",
                             "  Bt      0     0"})
      c.line(text);
  }
}

void expect_header_echo(Console& c) {
  if (!c.at(1)) return;
  for (const char* text : {"Header read in...",
                           " prjcod =tst",
                           " runnum =run0001",
                           " sitdes =test site           ",
                           " latdir =N",
                           " lngdir =W",
                           " azdir  =GEOGRAPHIC       ",
                           " smpin1 =Hz  ",
                           " smpin2 =Hz  ",
                           " smprt1 =   1.000000    ",
                           " smprt2 =   1.000000    ",
                           " baseln =        1000       -2000        3000",
                           " filtp1 =      1",
                           " filtp2 =      2",
                           " nchan  =           5",
                           " delta  =   1.000000    ",
                           " byy    =        2004",
                           " bmm    =           7",
                           " bdd    =          20",
                           " bmin   =          17",
                           " bss    =           0"})
    c.line(text);
}

// gethardware on box 7 of the project's hardware database (H, D, N, E, Z in order).
void expect_gethardware(Console& c) {
  if (c.at(2)) c.line(" gethardware: entered with instr=" + i12(7) + "    nchan=" + i12(5));
  if (c.at(1)) c.line(" gethardware: instrument located =" + i12(7));
  const std::vector<std::string> values = {
      "   1.000000      0.1000000      0.0000000E+00",
      "   1.000000      0.2000000      0.0000000E+00",
      "   1.000000      0.3000000       30000.00    ",
      "   1.000000      0.4000000       31000.00    ",
      "   1.000000      0.5000000      0.0000000E+00",
  };
  const std::string letters = "HDNEZ";
  if (c.at(2))
    for (std::size_t i = 0; i < values.size(); ++i)
      c.line(std::string(" ") + letters[i] + values[i]);
  if (!c.at(1)) return;
  c.line(" gethardware: leaving with following calibs & cuts =>");
  for (std::size_t i = 0; i < values.size(); ++i)
    c.line(" channel=" + i12(static_cast<int>(i + 1)) + values[i]);
}

void expect_site(Console& c) {
  if (!c.at(1)) return;
  c.line("Opened project site file =" + pad("kvtsite.flt", 40));
  c.line("Found site in project file");
  c.line("line>");
  c.line("101" + std::string(68, ' ') + " 250  12");
}

// input1d's first call: the constants and their question, the hardware lookup, the
// factor of each channel, the request and where it lies in the block.
void expect_input1d_setup(Console& c) {
  if (c.at(1)) {
    for (const char* text :
         {" The default calibration and converstion values  are:",
          "     Values from DIGDUMP are in digitizer units.", "     NO gains have been removed.",
          "     Telluric line lengths are: Ex = 100 m.",
          "                                Ey = 100 m.", "     Instrument telluric gain is =   10",
          "     Magnetometer conversion factor is   10000.0", "           That is: 10 mV = 1 nT",
          "     Electric fields are multiplied by -1 to convert from "
          "potentials to fields.",
          "     The project hardware file fine tunes the  gains and "
          "contains filter constants."})
      c.line(text);
    c.ask(" Are these factors correct?", pad("T", 80), 1, "T", "");
  }
  expect_gethardware(c);
  // Full scale 10000, magnetometer factor 10000, telluric gain 10, lines of 100 m.
  const std::vector<std::string> codes = {"HX", "HY", "HZ", "EX", "EY"};
  const std::vector<std::string> calg = {" 1.000E+00", " 5.000E-01", " 2.500E-01", " 1.000E+01",
                                         " 5.000E+00"};
  for (std::size_t k = 0; k < codes.size(); ++k) {
    c.trunc(codes[k], 2);  // the code upper-cased
    if (c.at(1))
      c.line("VARL channel  " + std::to_string(k + 1) + " (" + codes[k] +
             ") assigned VARLCASB channel  " + std::to_string(k + 1) +
             " with calg factor =" + calg[k]);
  }
  if (!c.at(1)) return;
  c.line(" j comp(mapcmp(j)) mapcmp(j) gain(mapcmp(j)) mpchan(j)     cal(j) calg(mpchan(j))");
  const std::vector<std::string> gains = {"  1", "  2", "  4", "  1", "  2"};
  const std::vector<std::string> cal = {" 1.000E+00", " 5.000E-01", " 2.500E-01", "-1.000E+01",
                                        "-5.000E+00"};
  for (std::size_t j = 0; j < codes.size(); ++j) {
    const std::string n = std::to_string(j + 1);
    c.line(" " + n + std::string(13, ' ') + codes[j] + std::string(8, ' ') + " " + n +
           std::string(13, ' ') + gains[j] + std::string(8, ' ') + " " + n + " " + cal[j] +
           std::string(6, ' ') + calg[j]);
  }
  c.line(" input1d1: Total number of entries requested =" + i12(3));
  // 2004 is a leap year: 182 days before July, then 19 days, 13 hours and 17 minutes.
  c.line("input1d1: Requested start time:stsec/yy/mm/dd/hh/min/ss   17414220 2004  7 20 13 17  0");
  c.line("input1d1: Data start time: bstsec/byy/bmm/bdd/bhh/bmin/bss 17414220 2004  7 20 13 17  0");
  c.line("input1d1: Seconds between requested and data block start time: ns=     0");
}

// The three samples: the record as read (print level 3), then the calibrated values
// HX, HY, HZ, EX, EY, which wrap after the fourth.
void expect_samples(Console& c) {
  if (!c.at(3)) return;
  const std::vector<std::vector<std::string>> lines = {
      {"     2    100    200    300    400    500",
       " Input dat =>   100.0000       100.0000       75.00000      -4000.000    ",
       "  -2500.000    "},
      {"     3    101    201    301    401    501",
       " Input dat =>   101.0000       100.5000       75.25000      -4010.000    ",
       "  -2505.000    "},
      {"     4    102    202    302    402    502",
       " Input dat =>   102.0000       101.0000       75.50000      -4020.000    ",
       "  -2510.000    "},
  };
  for (const auto& sample : lines)
    for (const std::string& text : sample) c.line(text);
}

std::string expected_console(int level) {
  Console c(level);
  c.prompt("Give print level (-1/0/1/2/3)", "0");
  if (c.at(1)) {
    c.line(" Program start at: " + std::string(tstest::kDateMask));
    c.line(" Machine endian  : Little");
    c.line(" UNIX setting    :  F");
  }
  c.ask("Give VaRL acquisition code version number", "10.2 ", 4, "10.2", "10.11");
  expect_banner(c);
  c.ask("Verify data write?", pad("F", 80), 1, "F", "");
  c.ask("Give window (8 chars, no extension)", "kvt101a1", 8, "kvt101a1", "kvt101a1");
  if (c.at(1)) {
    c.line(" Station =>kvt101");
    c.line(" Data file to open ==>" + kRaw);
    c.pause();
  }
  expect_rdhead(c);
  expect_header_echo(c);
  if (c.at(1)) {
    c.line(" No of points to drop =" + i12(0));
    c.line(" Latitude  =   45.12500    ");
    c.line(" Longitude =  -75.33334    ");
    c.line(" UTM-North =   4996673.    ");
    c.line(" UTM-East  =   473784.4    ");
  }
  c.ask("FORMATTED ascii (f), or UNFORMATTED binary (u) output?", "u", 1, "u", "u");
  c.ask("Give no. of sequences/record", pad(i12(1), 80), 12, "1", "1");
  c.line("Opened BIG_ENDIAN unformatted output file: " + pad("kvt101/kvt101a1.ts", 40));
  c.line("Opened BIG_ENDIAN unformatted aux    file: " + pad("kvt101/kvt101a1.aux", 40));
  c.date_written(2004, 7, 20, 13, 17, 0);
  if (c.at(2)) c.line(" block start time=" + kStart);
  if (c.at(1)) c.line("Opened project hardware file =" + pad("hardware.kvt", 40));
  expect_gethardware(c);
  expect_site(c);
  if (c.at(1)) {
    c.line(" 5 channels found");
    c.line(" Sampling rate in Hz =   1.000000    ");
  }

  c.line("Give required start time           >yyyy-mm-dd hh:mm:ss");
  c.ask(" ", kStart, 19, kStart, kStart);
  c.date_read(kStart);
  if (c.at(3)) {
    c.line("  stime=" + kStart);
    c.line("  yy, mm, dd, hh, min, ss =>" + i12(2004) + i12(7) + i12(20) + i12(13));
    c.line(i12(17) + i12(0));
  }
  c.date_written(2004, 7, 20, 13, 17, 0);  // the start kept in the library's form
  c.line("This end time is a GUESS (end of year) !!!");
  c.line("Data only converted to the end time you enter");
  c.line("Give desired end time              >yyyy-mm-dd hh:mm:ss");
  c.ask(" ", "2004-12-31 23:59:59", 19, "2004-12-31 23:59:59", kEnd);
  c.date_read(kEnd);
  c.date_written(2004, 7, 20, 13, 17, 3);
  if (c.at(3)) {
    c.line("  etime=" + kEnd);
    c.line("  yy, mm, dd, hh, min, ss =>" + i12(2004) + i12(7) + i12(20) + i12(13));
    c.line(i12(17) + i12(3));
  }
  c.date_read(kStart);  // the start's fields for the sample reader
  c.date_read(kStart);  // tdiff reads both times
  c.date_read(kEnd);
  if (c.at(1)) {
    c.line(" Total length in seconds       :" + i12(3));
    c.line(" Total number of data requested:" + i12(3));
    c.line(" Event duration (ddhhmmss) >00000003");
  }

  expect_input1d_setup(c);
  expect_samples(c);
  c.line("Number of points written:          3");
  c.date_read(kStart);  // the actual end: the start plus 3 s
  c.date_written(2004, 7, 20, 13, 17, 3);
  if (c.at(1)) {
    c.line("Actual length in seconds =          3");
    c.line("Actual end time = " + kEnd);
  }
  c.line("Opened new project windows.kvt file to add window info:");
  c.line("kvt101a1 007 5 2004-07-20 13:17:00-2004-07-20 13:17:03  1.000000");
  return c.text();
}

std::vector<std::string> answers(int level) {
  std::vector<std::string> a = {std::to_string(level), "10.11", "", "kvt101a1"};
  // The pauses: before the header is read, rdhead's five traces, its header dump and
  // its data start time.
  const int pauses = level >= 3 ? 8 : level == 2 ? 3 : level == 1 ? 2 : 0;
  a.insert(a.end(), static_cast<std::size_t>(pauses), "");
  for (const std::string& s : {std::string("u"), std::string("1"), kStart, kEnd}) a.push_back(s);
  if (level >= 1) a.push_back("");  // the factors are correct
  return a;
}

// The console with the run's date-time text (print level 1 and above) masked.
std::string masked(std::string out) {
  constexpr std::string_view kLabel = " Program start at: ";
  const std::size_t at = out.find(kLabel);
  if (at == std::string::npos) return out;
  const std::size_t text = at + kLabel.size();
  EXPECT_TRUE(tstest::is_date_text(std::string_view(out).substr(text, 24))) << out;
  out.replace(text, 24, tstest::kDateMask);
  return out;
}

TEST(RawcvConsole, WholeConsoleAtEachPrintLevel) {
  for (int level = 0; level <= 3; ++level) {
    SCOPED_TRACE("print level " + std::to_string(level));
    Project p;
    p.raw(console_window());
    const auto r = p.run(answers(level));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    tsfix::expect_same_lines(masked(r.out), expected_console(level));
    EXPECT_EQ(p.file("windows.kvt"),
              "kvt101a1 007 5 2004-07-20 13:17:00-2004-07-20 13:17:03  1.000000\r\n");
  }
}

}  // namespace
}  // namespace rawcv_e2e
