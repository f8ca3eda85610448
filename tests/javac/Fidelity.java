import java.io.IOException;
import java.util.List;
import java.util.Map;

/**
 * Lists of {@link java.util.List} and {@code Map<K, V>}, written by
 * {@link Fidelity} users; see {@linkplain #get(int) the getter}.
 * Mail <a href="mailto:joe@example.org">joe@example.org</a>.
 * <pre>
 *   Fidelity f = new Fidelity();
 *
 *   if (f.get(1) &gt; 0) {
 *       f.run();
 *   }
 * </pre>
 * @author Joe (joe@example.org)
 * @see java.util.Stack
 * @see #run()
 * @see Fidelity#get(int)
 * @see <a href="https://example.org/doc">the doc</a>
 * @see "The Java Book"
 */
public class Fidelity {
	/** The table. **/
	static final int[] TABLE = new int[4];

	/** Fills the table. */
	static {
		TABLE[0] = 1;
	}

	/**
	 * Gets a value, {@code {a}} style.
	 * @param a the index, never {@code null}
	 * @return the value at {@code a}
	 * @throws IllegalArgumentException if a is negative
	 */
	public int get(int a) {
		if (a < 0)
			throw new IllegalArgumentException();
		return TABLE[a];
	}

	/**
	 * Runs.
	 * @throws IOException when reading fails
	 * @exception NullPointerException never
	 */
	public void run() throws java.io.IOException {
	}

	/**
	 * Reads.
	 * @exception java.io.IOException on error
	 ***/
	public void read() throws IOException {
	}

	/**
	 * Counts the entries of a {@link Map}
	 * or a {@link List}.
	 * @param map the map
	 * @param map again
	 * @return the count
	 */
	public int count(Map map) {
		return map.size();
	}
}
