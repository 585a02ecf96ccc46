/*
 * Zeroes the anchor, so a cell's position means its lower-left corner.
 */
#include "engine/views/TableViewCell.h"

namespace engine {

TableViewCell::TableViewCell() { m_anchorPoint = Point(0, 0); }

} // namespace engine
