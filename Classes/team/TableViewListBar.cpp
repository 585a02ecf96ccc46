/*
 * Gives the shared highlight row the two pictures used by the weaving lists and passes on whether
 * initRow succeeded.
 */
#include "team/TableViewListBar.h"

bool TableViewListBar::init() { return initRow("MainView/0019_0000.png", "0019_0007.png"); }
