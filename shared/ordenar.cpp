/*
 * Shell sort that touches the items only through the caller's two functions; 10 items use gaps 5,
 * 2 and 1.
 */
#include "shared/ordenar.h"

void OrdenarShell(int n, const std::function<int(int, int)>& comparar,
                  const std::function<void(int, int)>& intercambiar) {
  for (int g = n / 2; g > 0; g /= 2) {
    for (int i = 1; i <= n - g; ++i) {
      for (int j = i; j >= 1; j -= g) {
        if (comparar(j - 1, j - 1 + g) <= 0) break;
        intercambiar(j - 1, j - 1 + g);
      }
    }
  }
}
