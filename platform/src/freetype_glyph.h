// A glyph as FreeType rendered it, in the layer's own glyph record: shared by
// the chrome's text and the GDI's.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "chrome_text.h"

namespace ce::detail {

// The advance and, for an anti-aliased bitmap, the coverage of the glyph last
// loaded into `slot` with FT_LOAD_RENDER.
Glyph RenderedGlyph(FT_GlyphSlot slot);

}  // namespace ce::detail
