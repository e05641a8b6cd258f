// The source formats the resource compiler knows. A new format is one file
// with its compile function, declared and listed here.
#include "format.h"

namespace vuvrc {

// Ties file names to compile functions. Formats returns one table in which each row pairs a name
// ending, or a whole file name, with the function that turns such a source into entries of the
// shared Build or refuses it. The declarations repeat the signature of CompileFn by hand, so a row
// links only if a definition with that same signature exists in this namespace.
std::optional<Refusal> CompileStrings(const SourceFile& source, Build& build);
std::optional<Refusal> CompileAccelerators(const SourceFile& source, Build& build);
std::optional<Refusal> CompileRaw(const SourceFile& source, Build& build);
std::optional<Refusal> CompileInstall(const SourceFile& source, Build& build);
std::optional<Refusal> CompileAlerts(const SourceFile& source, Build& build);
std::optional<Refusal> CompileDialogs(const SourceFile& source, Build& build);
std::optional<Refusal> CompileMenuBars(const SourceFile& source, Build& build);
std::optional<Refusal> CompilePixelBitmaps(const SourceFile& source, Build& build);
std::optional<Refusal> CompileBitmapFiles(const SourceFile& source, Build& build);
std::optional<Refusal> CompileIconFiles(const SourceFile& source, Build& build);
std::optional<Refusal> CompileModeLists(const SourceFile& source, Build& build);
std::optional<Refusal> CompileResourceIds(const SourceFile& source, Build& build);
std::optional<Refusal> CompileLanguageTexts(const SourceFile& source, Build& build);
std::optional<Refusal> CompileMenus(const SourceFile& source, Build& build);
// Takes the build alone, with no source, and so goes in the fourth place of its row; the other
// rows leave finish at its null default.
std::optional<FolderRefusal> FinishMenus(Build& build);
std::optional<Refusal> CompileForms(const SourceFile& source, Build& build);
std::optional<Refusal> CompileLevels(const SourceFile& source, Build& build);

const std::vector<Format>& Formats() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. The dot is part of the match: a name ending in .kstr does not end in .str.
  static const std::vector<Format> formats = {
      {".str", false, CompileStrings},
      {".acc", false, CompileAccelerators},
      {".raw", false, CompileRaw},
      {"install.txt", true, CompileInstall},
      {".alerts", false, CompileAlerts},
      {".dlg", false, CompileDialogs},
      {".mnb", false, CompileMenuBars},
      {".pix", false, CompilePixelBitmaps},
      {".bmp", false, CompileBitmapFiles},
      {".ico", false, CompileIconFiles},
      {".gml", false, CompileModeLists},
      {".ril", false, CompileResourceIds},
      {".kstr", false, CompileLanguageTexts},
      {".kmnu", false, CompileMenus, FinishMenus},
      {".frm", false, CompileForms},
      {".blvl", false, CompileLevels},
  };
  return formats;
}

}  // namespace vuvrc
