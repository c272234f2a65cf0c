// Shell sort over the items 0..n-1 of the caller's own arrays.
#pragma once

#include <functional>

// comparar(i, j) > 0 means item i goes after item j; intercambiar(i, j) exchanges them.
// Equal items are never exchanged; the sort is not stable.
void OrdenarShell(int n, const std::function<int(int, int)>& comparar,
                  const std::function<void(int, int)>& intercambiar);
