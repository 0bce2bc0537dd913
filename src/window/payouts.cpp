// What a finished spin pays: the combination first, then the side bets, each with its stars,
// intermediate sum and roll.
#include "core/payout.h"
#include "toolkit/event_loop.h"
#include "window/form1.h"

namespace trombix {

int TForm1::gewinn() {
  loop().sleep(150);
  const Combination combo = classify(m.reelresult);
  std::int32_t prize = combo.prize;
  bool lost = false;
  for (int slot : combo.stars) lost = makestern(slot);
  if (lost) return 0;
  loop().pump();
  if (prize != 0) zwischensumme(prize);
  if (makesumme(prize)) return prize;
  prize += gleiche();
  loop().pump();
  if (m.balance >= kGoal) return prize;
  if (prize == 0) {
    verloren.show();
    snd.ger("fail", 1);
  }
  if (prize > 0 && !m.gameover) {
    grins.show();
    snd.ger("ee", 1);
  }
  return prize;
}

int TForm1::gleiche() {
  loop().sleep(100);
  std::int32_t sum = 0;
  for (int k = 0; k < kReels; ++k) {
    if (m.fieldbet[k] != m.reelresult[k]) continue;
    makestern(k + 3);
    if (makestern(k)) return sum;
    sum += kSideBetPrize;
  }
  if (sum != 0) {
    zwischensumme(sum);
    makesumme(sum);
  }
  return sum;
}

}  // namespace trombix
