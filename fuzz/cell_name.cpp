// The cell-name parser: exactly the 25 names the board's cells carry, and nothing else.
#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/script/driver.h"

// Checks the parser against a plain search: each input is compared with every name built from the
// board's rows and columns, so both a wrong acceptance and a wrong refusal abort.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    // Starts off the board, so a refused name that still wrote to the cell shows up below.
    pt::CellIndex cell{-1, -1};
    const bool parsed = pt::ParseCellName(name, cell);
    bool isCellName = false;
    for (int r = 0; r < pt::Board::kRows; ++r)
        for (int c = 0; c < pt::Board::kCols; ++c)
            if (name == "btn_" + std::to_string(r) + "_" + std::to_string(c)) {
                isCellName = true;
                FUZZ_CHECK(parsed && cell == (pt::CellIndex{r, c}), "a cell's name gives its row and column");
            }
    FUZZ_CHECK(parsed == isCellName, "anything else is no cell");
    if (!parsed) FUZZ_CHECK(cell == (pt::CellIndex{-1, -1}), "a refused name leaves the cell alone");
    return 0;
}
