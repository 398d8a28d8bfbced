/*
 * Gives the static application pointer its storage, starting as null.
 */
#include "constants/Game.h"

Main* Game::MainApp = nullptr;
