// Information record, indicators, and checking and completing a model.
#include <climits>

#include "sat/TVANTIK.h"

// Answers queries about the engine and its problem, and checks or completes an assignment. Info
// and Indicator look their answers up by number; Satisfies tests one constraint against values and
// assigned, and ModelComplete gives each variable still open a value. Indicator 3 replaces the
// current assignment by the root copies when both are present.
const char* TVANTIK::Info(int item) {
  switch (item) {
    case 1: return "VANTIK";
    case 2: return "1.0";
    case 3: return "2007/12/19";
    case 4: return "The Orvanel developers";
    case 5: return "See the Orvanel project page";
    case 6:
      return "DPLL SAT algorthm that acepts cardinality constraints and pseudo-bolean constraints of the type: "
             "k1*a+k2*b+...<=K, with all k constants natural numbers. This engine is optimized for working in the TORMEDAL.";
    default: return "Information not available";
  }
}

int TVANTIK::Indicator(int index) {
  switch (index) {
    case 0: return contradiction ? -1 : 1;
    case 1: return Variables();
    case 2: {
      int count = 0;
      for (int i = 0; i < constraints.Count(); i++) {
        const TVector<TLong>* c = constraints.Get(i);
        if (c != nullptr && c->count > 0 && c->items[0] != 0) count++;
      }
      return count;
    }
    case 3: {
      if (rootValues.Present() && rootAssigned.Present()) {
        assigned = rootAssigned;
        values = rootValues;
      }
      // Counts the variables not fixed to false, open ones included.
      int count = 0;
      for (TLong v = 1; v <= Variables(); v++)
        if (!assigned.Get(v) || values.Get(v)) count++;
      return count;
    }
    default: return 0;
  }
}

bool TVANTIK::Satisfies(const TVector<TLong>& c) const {
  if (c.count == 0 || c.items[0] == 0) return true;
  if (c.items[0] > 0) {
    long long holding = 0;
    for (int i = 1; i < c.count; i++) {
      TLong l = c.items[i];
      if (l == 0 || l == INT32_MIN) continue;
      // An open variable reads as false, so a negative literal on it holds.
      bool value = values.Get(l < 0 ? -l : l) && assigned.Get(l < 0 ? -l : l);
      if (value == (l > 0)) holding++;
    }
    return holding >= c.items[0];
  }
  // A list of neither shape restricts nothing and counts as satisfied.
  if (c.items[0] != -1 || c.count < 2 || (c.count - 2) % 3 != 0) return true;
  int m = (c.count - 2) / 3;
  long long sum = 0;
  for (int j = 0; j < m; j++)
    if (IsTrue(c.items[2 + j])) sum += c.items[2 + m + j];
  return sum <= c.items[1];
}

void TVANTIK::ModelComplete() {
  TLong V = Variables();
  for (TLong v = 1; v <= V; v++) {
    if (assigned.Get(v)) continue;
    bool value = false;
    // Literal v has index 2v - 2 and -v has 2v - 1: for variable 3 these are 4 and 5.
    const TVector<TLong>* negative = occurrences.Get(2 * v - 1);
    const TVector<TLong>* positive = occurrences.Get(2 * v - 2);
    if ((negative == nullptr || negative->count == 0) && positive != nullptr) {
      for (int i = 0; i < positive->count && !value; i++) {
        const TVector<TLong>* c = constraints.Get(positive->items[i]);
        // Only a cardinality constraint is a reason for true; in a pseudo-boolean one, true would
        // add the variable's weight to the bounded sum.
        if (c != nullptr && c->count > 0 && c->items[0] > 0) value = true;
      }
    }
    assigned.Set(v);
    values.Put(v, value);
  }
}
