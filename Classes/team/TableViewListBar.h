#pragma once
// A row of the weaving lists (teams, products, members): highlighted while
// pressed, with a divider on its bottom edge.

#include "ui/HighlightRowButton.h"

class TableViewListBar : public HighlightRowButton {
public:
    ENGINE_CREATE_FUNC(TableViewListBar)
    bool init() override;

    std::string typeName() const override { return "TableViewListBar"; }

private:
    TableViewListBar() = default;
};
