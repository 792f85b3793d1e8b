#pragma once

// How a control lays out its text within its width.
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// Reading order and alignment of texts. The right-to-left modes take effect only where
// the system writes right to left; bdRightToLeft also mirrors the alignment.
enum class TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
