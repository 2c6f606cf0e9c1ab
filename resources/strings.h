#pragma once
// The string table. Copies string `id` into buffer, at most size - 1
// characters and a terminating zero; returns the number of characters copied,
// 0 for an unknown id.
int loadResourceString(int id, char* buffer, int size);
