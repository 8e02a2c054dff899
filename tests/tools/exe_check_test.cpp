// The executable checker's readers on hand-made bytes: a reader that misreads passes a
// broken .exe or fails a sound one, and only the real file tests them otherwise.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tools/exe_check/manifest_xml.h"
#include "tools/exe_check/objdump_listing.h"
#include "tools/exe_check/pe_resources.h"
#include "tools/exe_check/version_strings.h"

namespace {

using exe_check::Bytes;

TEST(ReadXml, ElementsByLocalPathWithTheirAttributesAndText) {
  const char* manifest =
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- a comment -->\n"
      "<assembly xmlns=\"urn:a\" xmlns:v3=\"urn:v3\" manifestVersion='1.0'>\n"
      "  <v3:trustInfo><requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"
      "</v3:trustInfo>\n  <dpiAware> true/pm &amp; more </dpiAware>\n</assembly>\n";
  std::string error;
  const auto xml = exe_check::ReadXml(manifest, error);
  ASSERT_TRUE(xml) << error;
  ASSERT_EQ(xml->size(), 4u);
  EXPECT_EQ((*xml)[0].path, "assembly");
  EXPECT_EQ((*xml)[0].attributes, (std::map<std::string, std::string>{{"manifestVersion", "1.0"}}));
  EXPECT_EQ((*xml)[1].path, "assembly/trustInfo");
  EXPECT_EQ((*xml)[2].path, "assembly/trustInfo/requestedExecutionLevel");
  EXPECT_EQ((*xml)[2].attributes.at("level"), "asInvoker");
  EXPECT_EQ((*xml)[3].text, "true/pm & more");
}

TEST(ReadXml, TextThatIsNotWellFormedIsRefused) {
  for (const char* text : {"", "<a>", "<a></b>", "<a x=1/>", "<a x=\"1/>", "<a x/>", "<a/>tail",
                           "<!-- open", "<?xml", "<>", "<a><b></a></b>"}) {
    std::string error;
    EXPECT_FALSE(exe_check::ReadXml(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

// A version resource node: length, value length, type, UTF-16 key, padding, value, children.
struct Node {
  std::u16string key;
  std::u16string text;  // a text value (type 1); empty: none
  std::vector<Node> children;
  size_t binary = 0;  // else a binary value of this many bytes (type 0), as the root's

  Bytes Write() const {
    Bytes b(6, 0);
    auto utf16 = [&b](const std::u16string& s) {
      for (char16_t c : s) b.insert(b.end(), {uint8_t(c), uint8_t(c >> 8)});
      b.insert(b.end(), {0, 0});
    };
    auto align = [&b] { b.resize((b.size() + 3) & ~size_t(3), 0); };
    utf16(key);
    align();
    if (!text.empty()) utf16(text);
    b.resize(b.size() + binary, 0xEE);
    for (const Node& child : children) {
      align();
      const Bytes c = child.Write();
      b.insert(b.end(), c.begin(), c.end());
    }
    // A text value's length counts UTF-16 units, a binary one's bytes.
    const size_t valueLength = binary ? binary : text.empty() ? 0 : text.size() + 1;
    b[0] = uint8_t(b.size()), b[1] = uint8_t(b.size() >> 8);
    b[2] = uint8_t(valueLength), b[4] = binary ? 0 : 1;
    return b;
  }
};

TEST(ReadVersionStrings, EveryStringOfTheTableInUtf8) {
  const Node info{u"VS_VERSION_INFO", u"", {
      {u"VarFileInfo", u"", {}},
      {u"StringFileInfo", u"", {{u"041104B0", u"", {
          {u"CompanyName", u"The authors", {}},
          {u"FileDescription", u"よけよけ \U0001F4A3", {}},  // a surrogate pair too
      }}}},
  }, 52};  // the fixed file information before the blocks
  const auto strings = exe_check::ReadVersionStrings(info.Write());
  EXPECT_EQ(strings, (std::map<std::string, std::string>{
                         {"", "041104B0"},
                         {"CompanyName", "The authors"},
                         {"FileDescription", "よけよけ \xF0\x9F\x92\xA3"}}));
}

TEST(ReadVersionStrings, ATruncatedResourceGivesWhatItHoldsAndReadsNoFurther) {
  const Node info{u"VS_VERSION_INFO", u"", {{u"StringFileInfo", u"", {{u"041104B0", u"", {
      {u"CompanyName", u"The authors", {}}, {u"LegalCopyright", u"(c) 2026", {}}}}}}}};
  Bytes b = info.Write();
  EXPECT_EQ(exe_check::ReadVersionStrings(b).count("LegalCopyright"), 1u);
  b.resize(b.size() - 8);  // the last string cut, its stated length now past the end
  const auto strings = exe_check::ReadVersionStrings(b);
  EXPECT_EQ(strings.count("LegalCopyright"), 0u);
  EXPECT_TRUE(exe_check::ReadVersionStrings(Bytes(3, 0xFF)).empty());
}

TEST(ReadObjdumpListing, HeaderImportsAndResourceLeaves) {
  const char* listing =
      "MajorSubsystemVersion\t5\n"
      "Subsystem\t\t00000002\t(Windows GUI)\n"
      "DllCharacteristics\t00000160\n"
      "\tDLL Name: USER32.dll\n"
      "The .rsrc Resource Directory section:\n"
      "000  Type Table: Char: 0, Time: 00000000, Ver: 0/0, Num Names: 0, IDs: 2\n"
      "010   Entry: ID: 0x000003, Value: 0x80000030\n"
      "030    Name Table: Char: 0, Time: 00000000, Ver: 0/0, Num Names: 0, IDs: 1\n"
      "040     Entry: ID: 0x000001, Value: 0x80000080\n"
      "080      Language Table: Char: 0, Time: 00000000, Ver: 0/0, Num Names: 0, IDs: 1\n"
      "090       Entry: ID: 0x000409, Value: 0x0001d0\n"
      "1d0        Leaf: Addr: 0x060280, Size: 0x000468, Codepage: 0\n"
      "018   Entry: ID: 0x000018, Value: 0x80000050\n"
      "058     Entry: ID: 0x000001, Value: 0x800000a0\n"
      "0a0       Entry: ID: 0x000409, Value: 0x0001e0\n"
      "1e0        Leaf: Addr: 0x0606e8, Size: 0x0001f4, Codepage: 0\n";
  const auto l = exe_check::ReadObjdumpListing(listing);
  EXPECT_TRUE(l.sawHeader);
  EXPECT_EQ(l.subsystem, 2u);
  EXPECT_EQ(l.dllCharacteristics, 0x160u);
  EXPECT_EQ(l.dlls, std::vector<std::string>{"USER32.dll"});
  // The language's ID (0x409) is neither the type nor the resource's.
  EXPECT_EQ(l.leaves, (std::set<std::tuple<uint32_t, uint32_t, uint32_t>>{{3, 1, 0x468}, {24, 1, 0x1f4}}));
  EXPECT_FALSE(exe_check::ReadObjdumpListing("Subsystem\t\t00000002\n").sawHeader);
}

TEST(ReadIcons, GroupSizesAndWhatEachImageHolds) {
  // A group of two: 16 px, and 0 for 256 (a byte cannot hold it).
  Bytes group{0, 0, 1, 0, 2, 0};
  for (auto [size, id] : {std::pair{16, 1}, {0, 2}})
    group.insert(group.end(), {uint8_t(size), uint8_t(size), 0, 0, 1, 0, 32, 0, 0x10, 0, 0, 0,
                               uint8_t(id), 0});
  const auto entries = exe_check::ReadGroupIcon(group);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].width, 16);
  EXPECT_EQ(entries[1].width, 256);
  EXPECT_EQ(entries[1].height, 256);
  EXPECT_EQ(entries[1].iconId, 2u);
  group[2] = 2;  // a cursor group
  EXPECT_TRUE(exe_check::ReadGroupIcon(group).empty());

  Bytes bitmap(40, 0);  // a 24 px image: the header's height counts the mask as well
  bitmap[0] = 40, bitmap[4] = 24, bitmap[8] = 48, bitmap[14] = 32;
  const auto b = exe_check::ReadIconImage(bitmap);
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->png);
  EXPECT_EQ(b->width, 24);
  EXPECT_EQ(b->height, 24);
  EXPECT_EQ(b->bitCount, 32);

  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
            0, 0, 1, 0, 0, 0, 1, 0, 8, 6};
  const auto p = exe_check::ReadIconImage(png);
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->png);
  EXPECT_EQ(p->width, 256);
  EXPECT_EQ(p->bitCount, 32);
  png[12] = 'X';  // a PNG whose first chunk is not its header
  EXPECT_FALSE(exe_check::ReadIconImage(png));
  EXPECT_FALSE(exe_check::ReadIconImage(Bytes(39, 0)));
}

TEST(ReadPeResources, AFileThatIsNoPeImageIsRefusedWithAReason) {
  Bytes notPe(256, 0);
  Bytes truncated{'M', 'Z'};
  Bytes badOffset(256, 0);
  badOffset[0] = 'M', badOffset[1] = 'Z', badOffset[0x3C] = 0xF0;  // "PE" past the end
  for (const Bytes* file : {&notPe, &truncated, &badOffset}) {
    std::string error;
    EXPECT_FALSE(exe_check::ReadPeResources(*file, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
