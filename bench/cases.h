// SPDX-FileCopyrightText: The Quarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Each theme registers its cases, every one as a pair CASE/quarvel and CASE/PEER.
namespace bench {

void registerStrokeBenchmarks();
void registerPictureFileBenchmarks();
void registerPointerMoveBenchmarks();
void registerHistoryBenchmarks();
void registerThumbnailBenchmarks();
void registerJournalBenchmarks();

} // namespace bench
