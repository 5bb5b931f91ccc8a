/*
 * Declares the level function only; callers must link with its definition.
 */
#pragma once

int LogLevel();
