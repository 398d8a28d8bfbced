#pragma once

#include "movies/Movie.h"

/// The dog appears in the corridor of House02.
class DogShowMovie : public Movie {
public:
    DogShowMovie();

protected:
    void next() override;
};
