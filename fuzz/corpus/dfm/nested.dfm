object A: TA
  object B: TB
    object C: TC
      Tag = 3
    end
  end
  object D: TD
  end
end
