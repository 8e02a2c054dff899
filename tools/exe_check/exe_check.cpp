// Checks the game's Windows executable as Windows and Explorer read it, from Linux:
//   exe_check YOKEYOKE.EXE LICENSE OBJDUMP-P-OUTPUT
// the manifest (DPI awareness, common controls 6, asInvoker, the supported systems), the
// version strings (the company and the copyright from LICENSE), the icon's images, and
// from `objdump -p`: the GUI subsystem, ASLR and DEP, only system DLLs imported, and the
// same resource tree as this program's own reader sees. Prints what it found; exits 1
// and says what is wrong when anything is.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "tools/exe_check/manifest_xml.h"
#include "tools/exe_check/objdump_listing.h"
#include "tools/exe_check/pe_resources.h"
#include "tools/exe_check/version_strings.h"

namespace {

using namespace exe_check;

// Raised by Fail and read once, at the end of main. A failed check does not end the run, so one
// run names everything that is wrong before the exit code tells of it.
int g_failures = 0;

// Returns nothing so that a check can write `return Fail(...)` where the rest of it would have
// nothing to work on. A plain Fail(...) records the problem and lets the check go on.
void Fail(const std::string& what) {
  std::fprintf(stderr, "exe_check: %s\n", what.c_str());
  ++g_failures;
}

// Binary, so that the executable's bytes arrive unchanged. False means the file could not be
// opened; an empty file gives true and an empty OUT.
bool ReadFile(const char* path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// ASCII letters only, whatever the locale; other bytes stay as they are. It serves GUIDs and DLL
// names, which may be written in either case.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// PATH must match in full, from the root element down. The first match in the vector wins, so a
// repeated element is judged by its first occurrence. The result points into ELEMENTS and is good
// only as long as that vector is.
const XmlElement* Find(const std::vector<XmlElement>& elements, const std::string& path) {
  for (const XmlElement& e : elements)
    if (e.path == path) return &e;
  return nullptr;
}

// A null element and a missing attribute both give "", so the result of Find can be passed
// straight in and the comparison with the wanted value then fails.
std::string Attribute(const XmlElement* e, const std::string& name) {
  if (!e) return "";
  auto it = e->attributes.find(name);
  return it == e->attributes.end() ? "" : it->second;
}

void CheckManifest(const Bytes& data) {
  std::string error;
  const auto elements = ReadXml(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), error);
  if (!elements) return Fail("the manifest is not well-formed XML: " + error);
  const std::string app = "assembly/application/windowsSettings/";
  const XmlElement* awareness = Find(*elements, app + "dpiAwareness");
  // The text must be exactly this: a list such as "PerMonitorV2, PerMonitor" fails too.
  if (!awareness || awareness->text != "PerMonitorV2") Fail("the manifest does not ask for per-monitor (v2) DPI awareness");
  const XmlElement* aware = Find(*elements, app + "dpiAware");
  if (!aware || aware->text != "true/pm") Fail("the manifest has no per-monitor dpiAware for Windows 8.1");
  const XmlElement* controls = Find(*elements, "assembly/dependency/dependentAssembly/assemblyIdentity");
  if (Attribute(controls, "name") != "Microsoft.Windows.Common-Controls" || Attribute(controls, "version") != "6.0.0.0")
    Fail("the manifest does not depend on the common controls of version 6");
  const XmlElement* level =
      Find(*elements, "assembly/trustInfo/security/requestedPrivileges/requestedExecutionLevel");
  if (Attribute(level, "level") != "asInvoker" || Attribute(level, "uiAccess") != "false")
    Fail("the manifest does not ask to run asInvoker without uiAccess");
  // Windows 7, 8, 8.1 and 10/11, as the manifest schema names them.
  const std::set<std::string> want = {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                                      "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"};
  // A set, so a system listed twice counts once. An entry without an Id goes in as "" and is
  // reported below as unknown.
  std::set<std::string> got;
  for (const XmlElement& e : *elements)
    if (e.path == "assembly/compatibility/application/supportedOS") got.insert(Lower(Attribute(&e, "Id")));
  // Compared both ways: this loop finds what is missing, the next what is listed beyond the four.
  for (const std::string& id : want)
    if (!got.count(id)) Fail("the manifest does not list the supported system " + id);
  for (const std::string& id : got)
    if (!want.count(id)) Fail("the manifest lists an unknown supported system " + id);
  // Printed after failures too, so the element pointer is tested before its text is used;
  // Attribute does that for the others.
  std::printf("manifest: dpiAwareness %s, %s %s, level %s, %zu supported systems\n",
              awareness ? awareness->text.c_str() : "none", Attribute(controls, "name").c_str(),
              Attribute(controls, "version").c_str(), Attribute(level, "level").c_str(), got.size());
}

// "Copyright (c) YEARS HOLDERS" from LICENSE: the notice and the holders.
bool Notice(const std::string& licence, std::string& notice, std::string& holders) {
  std::istringstream lines(licence);
  for (std::string line; std::getline(lines, line);) {
    // rfind with position 0 matches only at the start of the line, so the words further along a
    // sentence do not count.
    if (line.rfind("Copyright (c) ", 0) != 0) continue;
    notice = line;
    const size_t at = line.find_first_not_of("0123456789, -", 14);
    if (at == std::string::npos) return false;
    holders = line.substr(at);
    return true;
  }
  return false;
}

void CheckVersion(const Bytes& data, const std::string& licence) {
  const auto strings = ReadVersionStrings(data);
  // An absent key and an empty value look the same here, and both fail the checks below.
  auto value = [&](const char* key) {
    auto it = strings.find(key);
    return it == strings.end() ? std::string() : it->second;
  };
  std::string notice, holders;
  if (!Notice(licence, notice, holders)) return Fail("LICENSE has no line \"Copyright (c) YEARS HOLDERS\"");
  if (value("CompanyName") != holders)
    Fail("the version's CompanyName is \"" + value("CompanyName") + "\", not LICENSE's \"" + holders + "\"");
  if (value("LegalCopyright") != notice)
    Fail("the version's LegalCopyright is \"" + value("LegalCopyright") + "\", not LICENSE's \"" + notice + "\"");
  for (const char* key : {"FileDescription", "FileVersion", "ProductName", "ProductVersion", "OriginalFilename"})
    if (value(key).empty()) Fail(std::string("the version has no ") + key);
  std::printf("version (%s): %s %s, %s, %s\n", value("").c_str(), value("ProductName").c_str(),
              value("ProductVersion").c_str(), value("CompanyName").c_str(), value("LegalCopyright").c_str());
}

void CheckIcon(const PeResources& resources) {
  auto group = resources.byId.find({kGroupIconType, 1});
  if (group == resources.byId.end()) return Fail("no icon group 1");
  // Compared as a vector, so the order of the images in the group matters, and a size given twice
  // fails.
  const std::vector<int32_t> want = {16, 20, 24, 32, 40, 48, 64, 256};
  std::vector<int32_t> sizes;
  std::string listed;
  for (const GroupIconEntry& e : ReadGroupIcon(group->second)) {
    const std::string name = std::to_string(e.width) + "x" + std::to_string(e.height);
    // -1 is in no wanted list, so an image that is not square always fails the comparison at the
    // end.
    sizes.push_back(e.width == e.height ? e.width : -1);
    auto icon = resources.byId.find({kIconType, e.iconId});
    if (icon == resources.byId.end()) {
      Fail("the " + name + " image's icon resource " + std::to_string(e.iconId) + " is missing");
      // The size is already in SIZES, so a missing or unreadable image is reported for itself and
      // not as a missing size as well; it is only left out of the printed list.
      continue;
    }
    const auto image = ReadIconImage(icon->second);
    if (!image) {
      Fail("the " + name + " image is neither a PNG nor a bitmap");
      continue;
    }
    // The group's entry and the image each carry their own size and depth, and the two must agree.
    if (image->width != e.width || image->height != e.height)
      Fail("the group says " + name + ", the image is " + std::to_string(image->width) + "x" + std::to_string(image->height));
    if (e.bitCount != 32 || image->bitCount != 32) Fail("the " + name + " image is not 32-bit");
    if (e.bytes != icon->second.size()) Fail("the group gives the " + name + " image a wrong size");
    // Holds both ways: the 256 px image must be a PNG, and every smaller one must be a bitmap.
    if (image->png != (e.width >= 256)) Fail("the " + name + " image is " + (image->png ? "" : "not ") + "a PNG");
    listed += " " + std::to_string(e.width) + (image->png ? " (PNG)" : "");
  }
  if (sizes != want) Fail("the icon's images are not 16, 20, 24, 32, 40, 48, 64 and 256 px squares:" + listed);
  std::printf("icon:%s\n", listed.c_str());
}

// A fixed list, not a look at a real system: a new system import has to be added here in lower
// case, or the check fails. A compiler's runtime such as libstdc++-6.dll is refused. The
// api-ms-win- names are matched by prefix because there are many of them.
bool SystemDll(const std::string& dll) {
  static const std::set<std::string> kSystem = {
      "advapi32.dll", "comctl32.dll", "comdlg32.dll", "dwmapi.dll", "gdi32.dll", "imm32.dll",
      "kernel32.dll", "msvcrt.dll",   "ntdll.dll",    "ole32.dll",  "shcore.dll", "shell32.dll",
      "shlwapi.dll",  "user32.dll",   "uxtheme.dll",  "version.dll", "winmm.dll"};
  const std::string name = Lower(dll);
  return kSystem.count(name) || name.rfind("api-ms-win-", 0) == 0;
}

void CheckObjdump(const ObjdumpListing& listing, const PeResources& resources) {
  // Without these header fields the comparisons below would judge values that were never read.
  if (!listing.sawHeader) return Fail("objdump's output has no Subsystem or DllCharacteristics");
  if (listing.subsystem != 2) Fail("the subsystem is not the Windows GUI");
  // Each bit is tested alone: 0x140 has both this one and the next, 0x100 would fail here only.
  if ((listing.dllCharacteristics & 0x40) == 0) Fail("the image is not relocatable: no ASLR");
  if ((listing.dllCharacteristics & 0x100) == 0) Fail("the image is not marked NX compatible: no DEP");
  // An empty list would otherwise pass the loop below without a single DLL looked at.
  if (listing.dlls.empty()) Fail("objdump lists no imported DLL");
  for (const std::string& dll : listing.dlls)
    if (!SystemDll(dll)) Fail("the image imports " + dll + ", which Windows does not have");
  // Each resource as type, id and size in bytes. Sets, so the order of the two listings does not
  // matter. A differing size is enough to fail, and the message may then show the same count for
  // both.
  std::set<std::tuple<uint32_t, uint32_t, uint32_t>> ours;
  for (const auto& [key, data] : resources.byId) ours.emplace(key.first, key.second, uint32_t(data.size()));
  if (ours != listing.leaves)
    Fail("objdump's resource tree (" + std::to_string(listing.leaves.size()) + " leaves) is not the one read here (" +
         std::to_string(ours.size()) + ")");
  std::string dlls;
  for (const std::string& dll : listing.dlls) dlls += " " + dll;
  std::printf("image: subsystem %u, DllCharacteristics 0x%x, %zu resources, imports%s\n", listing.subsystem,
              listing.dllCharacteristics, ours.size(), dlls.c_str());
}

}  // namespace

// Exits 2 when the arguments are wrong or a file cannot be read, 1 when something about the
// executable is wrong, 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: exe_check YOKEYOKE.EXE LICENSE OBJDUMP-P-OUTPUT\n");
    return 2;
  }
  std::string exe, licence, objdump;
  if (!ReadFile(argv[1], exe) || !ReadFile(argv[2], licence) || !ReadFile(argv[3], objdump)) {
    std::fprintf(stderr, "exe_check: cannot read the files\n");
    return 2;
  }
  std::string error;
  const auto resources = ReadPeResources(Bytes(exe.begin(), exe.end()), error);
  // Every later check needs the resource tree, so this failure alone ends the run at once.
  if (!resources) {
    Fail(error);
    return 1;
  }
  // Resource id 1 of the type, or end() when there is none, which has to be ruled out before the
  // result is used.
  auto at = [&](uint32_t type) { return resources->byId.find({type, 1}); };
  if (at(kManifestType) == resources->byId.end()) Fail("no manifest (resource 24/1)");
  else CheckManifest(at(kManifestType)->second);
  if (at(kVersionType) == resources->byId.end()) Fail("no version resource");
  else CheckVersion(at(kVersionType)->second, licence);
  CheckIcon(*resources);
  CheckObjdump(ReadObjdumpListing(objdump), *resources);
  return g_failures ? 1 : 0;
}
