// Shell sort over the items 0..n-1 of the caller's own arrays.
#pragma once

// comparar(i, j) > 0 means item i goes after item j; intercambiar(i, j) exchanges them.
// Equal items are never exchanged; the sort is not stable. A template, so that the calls
// of a long sort reach the caller's functions directly.
template <typename Comparar, typename Intercambiar>
void OrdenarShell(int n, Comparar&& comparar, Intercambiar&& intercambiar) {
  for (int g = n / 2; g > 0; g /= 2) {
    for (int i = 1; i <= n - g; ++i) {
      for (int j = i; j >= 1; j -= g) {
        if (comparar(j - 1, j - 1 + g) <= 0) break;
        intercambiar(j - 1, j - 1 + g);
      }
    }
  }
}
