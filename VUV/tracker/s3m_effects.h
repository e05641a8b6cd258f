// The effects the player plays, one small operation per letter for the row's
// first tick and one for its later ticks.
#pragma once

#include "vuv/tracker/s3m_player.h"

namespace vuv::tracker {

struct S3MEffects {
  using Operation = void (*)(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry);
  struct Ops {
    Operation row;   // when the row starts
    Operation tick;  // on each later tick of the row
  };

  // Dispatch by the entry's effect; effects without operations do nothing.
  static void Row(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry);
  static void Tick(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry);

  static void SetSpeed(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry);
  static void JumpToOrder(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry);
  static void PatternBreak(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry);
  static void VolumeSlideRow(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry);
  static void VolumeSlideTick(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry);
  static void PortamentoSpeed(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry);
  static void PortamentoDownTick(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry);
  static void PortamentoUpTick(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry);
  static void TonePortamentoRow(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry);
  static void TonePortamentoTick(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry);
  static void VibratoRow(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry);
  static void VibratoTick(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry);
  static void VibratoVolumeSlideTick(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry);
  static void SampleOffset(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry);
  static void SpecialRow(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry);
  static void SpecialTick(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry);
  static void SetTempo(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry);
  static void GlobalVolume(ZQS3MPlayer& player, int channel, const ZQS3MRowEntry& entry);

 private:
  static void SlideVolume(ZQS3MPlayer& player, int channel, int delta);
};

}  // namespace vuv::tracker
